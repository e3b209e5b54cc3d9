/*
 * Runs the full-screen debugger, with one panel for each warrior, over the stopped battle. Opening
 * it turns the reason for the stop, left in the shared DebuggerState, into the addresses the
 * panels show and a report in the title bar. After that each pass draws the active panel, reads
 * one key and performs it, until a command sets leave_. Digits build up a counter that later
 * commands use as a distance, a number of steps or a trace length. A trace is only prepared here:
 * its countdown is stored in DebuggerState and the debugger closes so that the battle can go on.
 */
#include "interact/debugger.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "asm/expression.h"
#include "asm/text.h"
#include "engine/queue.h"
#include "engine/round_history.h"
#include "engine/version.h"
#include "interact/cell_text.h"
#include "interact/control_panel.h"
#include "interact/core_dump.h"
#include "interact/evaluator.h"
#include "interact/hot_keys.h"
#include "interact/picker.h"
#include "interact/viewers.h"
#include "platform/key_codes.h"
#include "screen/battle_view.h"
#include "screen/palette.h"
#include "screen/status.h"

namespace skarmix {

namespace {

// A key that closes a window is taken whole: an extended key's scan code
// would otherwise act as a command once the window is gone.
void DiscardRest(TextScreen& screen, uint8_t key) {
  if (key == KeyExtended) screen.WaitKey();
}

// One opening of the debugger: its local state and its commands.
class Debugger {
 public:
  explicit Debugger(Session& session)
      : session_(session),
        world_(session.world),
        screen_(session.screen),
        d_(session.world.debugger),
        rows_(session.screen.Rows()),
        Page(rows_ - 3) {}

  void Run() {
    Open();
    while (!leave_) {
      DrawKeyLoopScreen();
      const uint8_t key = screen_.WaitKey();
      // An extended key's scan code is read as the key of the next pass.
      if (key != KeyExtended) Perform(key);
    }
    screen_.CloseWindow();
  }

 private:
  int A() const { return ActivePanel; }
  Warrior& Owner(int panel) { return world_.warriors[panel]; }
  // The address of the process selected in panel w, which need not be the warrior's current one.
  uint16_t Pc(int w) { return Owner(w).Queue[PanelProcess[w]].Address; }
  // Call this after each change of the selected process, or the panel keeps showing the address of
  // the one before.
  void AddressFollows() { PanelAddress[A()] = Pc(A()); }
  uint16_t& Process() { return PanelProcess[A()]; }
  uint16_t MaxAddress() const { return static_cast<uint16_t>(world_.settings.MaxAddress); }

  // The order matters: ShowBattle and ReportStop read the stop flags, which are cleared only
  // afterwards. A later ShowBattle, after a step back, thus finds no flag and starts both panels
  // at their warriors' current processes.
  void Open() {
    screen_.FlushKeys();
    // The depth before opening is the index of the window about to be opened.
    const int window = screen_.WindowDepth();
    screen_.OpenWindow(1, 1, ScreenColumns, rows_, BackdropAttr, BlankBorder, "");
    // The window's copy of the screen beneath: in a view round, the map.
    map_ = screen_.Window(window).Saved.get();
    d_.TraceCountdown = 0;
    ShowBattle();
    ReportStop();
    d_.WatchHit = d_.BreakHit = d_.TraceExpired = d_.ThreadTraceMode = d_.ZoomEntry = false;
    world_.settings.DebugOnStart = false;
  }

  // The title bar and both panels for the battle as it stands, as the
  // debugger opens on it.
  void ShowBattle() {
    DrawFrame(screen_.memory(), 1, 1, ScreenColumns, 1, TitleAttr, BlankBorder, "");
    screen_.SetTextWindow(1, 1, ScreenColumns, rows_);
    PutString(screen_.memory(), 1, 1,
              "Debugger, S88 " + std::string(VersionTag) + " <Press ? for help>", TitleAttr);
    // The selections come first, because StartingAddresses reads them through Pc and may itself
    // change the active panel; the frames are drawn last, since their style depends on which panel
    // is active.
    ActivePanel = world_.battle.ActiveWarrior;
    for (int w = 0; w < 2; ++w) {
      PanelProcess[w] = Owner(w).Current;
      d_.ProcessCounts[w] = LiveProcesses(world_, w);
    }
    StartingAddresses();
    for (int panel = 0; panel < 2; ++panel) {
      DrawFrame(screen_.memory(), 1 + 40 * panel, 2, 40 + 40 * panel, rows_, DebuggerPanelAttr,
                FrameStyle(panel), FrameTitle(panel));
      DrawPanelOf(panel, panel == A());
    }
  }

  // Chooses what each panel shows first. A picked screen position goes to both panels; otherwise
  // each starts at its selected process, and a break or watch point then replaces the address in
  // one of them.
  void StartingAddresses() {
    if (d_.ZoomEntry) {
      d_.MemoryViewer = true;
      PanelAddress.fill(PickedAddress(world_, rows_));
      return;
    }
    for (int w = 0; w < 2; ++w) {
      const bool mover = w == world_.battle.ActiveWarrior;
      PanelAddress[w] = Pc(w);
      if (d_.BreakHit) {
        if (mover) PanelAddress[w] = d_.BreakAddress;
      } else if (d_.WatchHit) {
        d_.MemoryViewer = true;
        // The panel of the cell's owner shows it; nobody's cell goes to the
        // panel of the warrior that wrote it.
        if (d_.WatchOwner == OwnerNobody ? mover : d_.WatchOwner == OwnerMarks[w]) {
          PanelAddress[w] = d_.WatchAddress;
          if (d_.WatchOwner != OwnerNobody) ActivePanel = w;
        }
      }
    }
  }

  // Written over the start of the title bar, so it must come after ShowBattle, which draws that
  // bar anew.
  void Report(std::string_view reason) { PutString(screen_.memory(), 1, 1, reason, BoxAttr); }

  void ReportStop() {
    if (d_.WatchHit) {
      Report("Watch point");
      ShowWatchStatus();
    } else if (d_.BreakHit) {
      Report("Break point");
    } else if (d_.TraceExpired) {
      // Thread trace mode with an expired count means the traced process was reached; the same
      // mode without it is the next case, where the thread has left the queue.
      Report(d_.ThreadTraceMode ? "Thread trace" : "Trace point");
    } else if (d_.ThreadTraceMode) {
      Report("Thread trace");
      DiscardRest(screen_, screen_.MessageWindow("Thread removed from queue", HighlightAttr));
    } else if (world_.battle.Decided) {
      // Opened after the step that ended a warrior's last process.
      Report("Round decided");
    }
  }

  // The old cell comes from the copy in WatchBefore, the new one from the core as it stands now.
  // Five lines fill the window's interior, so no line break follows the last.
  void ShowWatchStatus() {
    const int half = rows_ / 2;
    screen_.OpenWindow(19, half - 3, 61, half + 3, BoxAttr, SingleBorder, " Watch point status ");
    const Settings& settings = world_.settings;
    const auto line = [&](std::string_view label, const std::string& value) {
      screen_.TextAttr = BoxAttr;
      screen_.Write(label);
      screen_.TextAttr = ValueAttr;
      screen_.Write(value);
    };
    line(" Line: ", RightAligned(d_.WatchAddress, 4));
    screen_.LineBreak();
    line("  Before replacement: ", CellText(d_.WatchBefore, settings));
    screen_.LineBreak();
    line("  After  replacement: ", CellText(world_.arena.Core[d_.WatchAddress], settings));
    screen_.LineBreak();
    screen_.LineBreak();
    line(" Executing proc: ",
         RightAligned(d_.WatchPc, 4) + ' ' + CellText(world_.arena.Core[d_.WatchPc], settings));
    DiscardRest(screen_, screen_.WaitKey());
    screen_.CloseWindow();
  }

  int FrameStyle(int panel) const { return panel == A() ? DoubleBorder : SingleBorder; }
  std::string FrameTitle(int panel) { return " " + Owner(panel).Name + " "; }

  // Panel 0 takes columns 1 to 40 and panel 1 columns 41 to 80, frames included.
  // HighlightedAddress is handed to DrawPanel and set nowhere else in this class, so the active
  // panel must be the last one drawn before a key acts on that address.
  void DrawPanelOf(int panel, bool highlight) {
    DrawPanel(world_, screen_.memory(), HighlightedAddress, PanelAddress[panel],
              PanelProcess[panel], panel, 2 + 40 * panel, 3, 39 + 40 * panel, rows_ - 1,
              DebuggerPanelAttr, HighlightAttr, highlight);
  }

  // The active panel is drawn on each pass; the borders and the other panel only when redraw_ asks
  // for it, after a switch of panel or viewer.
  void DrawKeyLoopScreen() {
    if (redraw_) {
      for (int panel = 0; panel < 2; ++panel)
        DrawBorder(screen_.memory(), 1 + 40 * panel, 2, 40 + 40 * panel, rows_, DebuggerPanelAttr,
                   FrameStyle(panel), FrameTitle(panel));
      DrawPanelOf(1 - A(), false);
      redraw_ = false;
    }
    DrawPanelOf(A(), true);
    screen_.TextAttr = TitleAttr;
    screen_.GotoXY(60, 1);
    if (Counter != 0 || AtPending)
      screen_.Write("Counter = " + std::to_string(Counter) + (AtPending ? " + @" : ""));
    // Erases what is left of a longer counter, or the whole text once the counter is empty.
    screen_.ClearToEndOfLine();
  }

  // The commands in test order; the cursor keys come as their scan codes,
  // which are upper-case letters.
  void Perform(uint8_t key) {
    // Some commands, such as g, i and q, are taken in lower case only, because their capitals are
    // the scan codes of cursor keys.
    switch (key) {
      case ScanLeft: SwitchPanel(0); break;
      case ScanRight: SwitchPanel(1); break;
      case ScanUp: Move(-1); break;
      case ScanDown: Move(1); break;
      case ScanPgUp: Move(-Page); break;
      case ScanPgDn: Move(Page); break;
      case ' ':
        Process() = Owner(A()).Current;
        AddressFollows();
        break;
      case KeyTab: SwitchViewer(); break;
      case ScanHome: PreviousProcess(); break;
      case ScanEnd: NextProcess(); break;
      case KeyEsc:
        // With a number in the counter, Esc just clears the entry, and a second Esc leaves. A lone
        // @ does not hold the debugger open, since only the counter is tested.
        if (Counter == 0) {
          leave_ = true;
        } else {
          Counter = 0;
          AtPending = false;
        }
        break;
      case KeyBackspace:
        // Takes back the entry from its end: first the @, then digit by digit, 123 becoming 12.
        // The division rounds towards zero, so -5 becomes 0.
        if (AtPending)
          AtPending = false;
        else
          Counter = static_cast<int16_t>(Counter / 10);
        break;
      case '@':
      case '.': AtPending = true; break;
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9': AppendDigit(key - '0'); break;
      // Zero has no sign to keep, so the minus works only after a digit other than 0 has been
      // typed.
      case '-': Counter = static_cast<int16_t>(-Counter); break;
      case 's':
      case 'S': SetMarker(); break;
      case 'r':
      case 'R': ReturnToMarker(); break;
      case 'g':
        // A relative jump: the counter is a distance from the highlighted cell, and a negative one
        // goes back.
        PanelAddress[A()] = Normalised(Counter + HighlightedAddress);
        Counter = 0;
        break;
      case 't':
      case 'T': StartTrace(key == 'T'); break;
      case 'a':
      case 'A': AddField(world_.arena.Core[HighlightedAddress].A); break;
      case 'd':
      case 'D': {
        const uint16_t start = PanelAddress[A()];
        // Offers the whole core, beginning at the panel's address: from 100 the stretch ends at
        // 99, from 0 at MaxAddress.
        DumpCoreDialog(session_, start, start == 0 ? MaxAddress() : start - 1);
        break;
      }
      case 'e':
      case 'E': RunEvaluator(session_, Counter); break;
      case 'b':
      case 'B':
        // B has two meanings: after @ it adds the cell's B-field to the counter, otherwise it
        // switches the cell's break point on or off.
        if (AtPending)
          AddField(world_.arena.Core[HighlightedAddress].B);
        else
          world_.arena.CellFlags[HighlightedAddress] ^= BreakFlag;
        break;
      case 'w':
      case 'W': world_.arena.CellFlags[HighlightedAddress] ^= WatchFlag; break;
      case 'c':
      case 'C':
        ControlPanel(session_);
        // The control panel can end the round, and with no steps left there is nothing more to
        // debug.
        leave_ = world_.battle.RemainingSteps + world_.battle.BatchLeft == 0;
        break;
      case 'N':
      case 'n':
        EndRound(world_);
        if (key == 'N') world_.settings.DebugOnStart = true;
        leave_ = true;
        break;
      case 'i': DiscardRest(screen_, ShowStatus(world_, screen_)); break;
      case 'u': StepBack(); break;
      case 'z':
      case 'Z':
        // The picker shows the screen beneath the debugger's own window.
        if (PickScreenPosition(session_, screen_.WindowDepth() - 1))
          PanelAddress[A()] = PickedAddress(world_, rows_);
        break;
      case KeyEnter: EnterInstructions(); break;
      case '?': ShowNotAvailable(screen_, "Debug"); break;
      case 'q': leave_ = true; break;
      default: break;
    }
  }

  void SwitchPanel(int panel) {
    ActivePanel = panel;
    redraw_ = true;
  }

  void SwitchViewer() {
    d_.MemoryViewer = !d_.MemoryViewer;
    PutString(screen_.memory(), 1, 1, d_.MemoryViewer ? " Memory Viewer  " : " Process Viewer ",
              BoxAttr);
    redraw_ = true;
  }

  // Up, Down, PgUp, PgDn: by addresses in the memory viewer, by processes
  // in the process viewer.
  void Move(int delta) {
    // The selected process stays as it was while addresses are browsed, so the space bar or a
    // process key can bring the panel back to a process.
    if (d_.MemoryViewer) {
      PanelAddress[A()] = Normalised(PanelAddress[A()] + delta);
      return;
    }
    Process() = StepProcess(world_, A(), Process(), delta);
    AddressFollows();
  }

  void PreviousProcess() {
    Process() = StepProcess(world_, A(), Process(), -1);
    AddressFollows();
  }

  void NextProcess() {
    // The queue is linked as a ring, so going on from the last process leads to the first.
    Process() = Owner(A()).Queue[Process()].Next;
    AddressFollows();
  }

  // Brings a sum that may lie below 0 or past the end of the core back to an address in it.
  uint16_t Normalised(int value) const {
    int16_t v = static_cast<int16_t>(value);
    NormaliseAddress(v, world_.settings.CoreSize());
    return static_cast<uint16_t>(v);
  }

  // Drops a digit that could take the number past the core. With a MaxAddress of 7999 the limit is
  // 799: 799 still takes a 9, while 800 takes no more digits. Below zero the digit is subtracted,
  // so -12 and 5 give -125.
  void AppendDigit(int digit) {
    const int limit = world_.settings.MaxAddress / 10;
    if (Counter >= 0 && Counter <= limit)
      Counter = static_cast<int16_t>(Counter * 10 + digit);
    else if (Counter < 0 && Counter >= -limit)
      Counter = static_cast<int16_t>(Counter * 10 - digit);
  }

  // Completes an entry begun with @; without one, the A key does nothing. The sum is wrapped into
  // the core, so the counter is not negative afterwards.
  void AddField(uint16_t field) {
    if (!AtPending) return;
    Counter = static_cast<int16_t>(Normalised(Counter + field));
    AtPending = false;
  }

  // Each panel has one marker in use. MarkerInMemory records the viewer it was set in, and
  // ReturnToMarker ignores it in the other viewer.
  void SetMarker() {
    if (d_.MemoryViewer)
      d_.MarkerAddress[A()] = PanelAddress[A()];
    else
      d_.MarkerProcess[A()] = Process();
    d_.MarkerSet[A()] = true;
    d_.MarkerInMemory[A()] = d_.MemoryViewer;
    DiscardRest(screen_, screen_.MessageWindow(" Marker is set", BoxAttr));
  }

  void ReturnToMarker() {
    if (!d_.MarkerSet[A()] || d_.MarkerInMemory[A()] != d_.MemoryViewer) return;
    if (d_.MemoryViewer) {
      PanelAddress[A()] = d_.MarkerAddress[A()];
      return;
    }
    // A marked process that has died since is not returned to: every
    // selected process stays one of the ring, which the thread trace counts.
    if (!InProcessRing(world_, A(), d_.MarkerProcess[A()])) return;
    Process() = d_.MarkerProcess[A()];
    AddressFollows();
  }

  // Sets the countdown in steps of both warriors. A plain count of 3 in the panel of the warrior
  // not on move gives 3 + 1 = 4.
  void StartTrace(bool thread) {
    if (world_.battle.SpeedMode) return;
    // The count begins with a step of this panel's warrior.
    const int j = A() != world_.battle.ActiveWarrior ? 1 : 0;
    if (Counter == 0) Counter = 1;
    const auto count = static_cast<uint16_t>(Counter);
    if (thread) {
      const int links = CountProcesses(world_, A(), Owner(A()).Current, Process());
      // The warriors move in turn, so each link along the ring costs two steps: a process three
      // links on, in the panel of the warrior not on move, gives 2 * 3 + 1 = 7. The counter then
      // says how often to reach it, the first time included, hence count - 1 repeats.
      d_.TraceCountdown = static_cast<uint16_t>(2 * links + j);
      d_.TraceRepeats = static_cast<uint16_t>(count - 1);
    } else {
      d_.TraceCountdown = static_cast<uint16_t>(count + j);
      d_.TraceRepeats = 0;
    }
    d_.ThreadTraceMode = thread;
    leave_ = true;
  }

  // Undoes the counter's steps (one when it is empty), or all the round's,
  // and shows the battle as it stood then. A negative count has no steps
  // to undo: the key does nothing.
  void StepBack() {
    if (Counter < 0) return;
    if (Counter == 0) Counter = 1;
    const uint32_t steps = world_.history.Steps;
    // Stops at the start of the round: a count of 50 after 20 steps goes back 20. The cast is
    // reached only with a positive counter.
    const uint32_t back = std::min<uint32_t>(static_cast<uint16_t>(Counter), steps);
    StepBackTo(world_, steps - back, map_, rows_);
    Counter = 0;
    AtPending = false;
    // The processes selected before may not exist at the earlier step, so both selections are made
    // afresh.
    ShowBattle();
    Report("Step back");
  }

  // Instructions typed over the active panel's middle line, one cell after
  // the other, until an empty line or a refused one.
  void EnterInstructions() {
    const int column = A() == 0 ? 13 : 53;
    const int row = (rows_ - 4) / 2 + 3;
    for (;;) {
      std::string text = screen_.InputLine(column, row, 22, true, true, ", #@<-", DialogAttr);
      CutAt(text, '\r');
      if (text.empty()) return;
      if (!EnterInstruction(text, world_.arena.Core[PanelAddress[A()]], world_.settings)) {
        DiscardRest(screen_, screen_.MessageWindow(text, ErrorAttr));
        return;
      }
      // Must come before the address moves on, as it names the cell just changed.
      RecordCoreEntry(world_, PanelAddress[A()]);
      if (d_.MemoryViewer)
        PanelAddress[A()] = Normalised(PanelAddress[A()] + 1);
      else
        NextProcess();
      // The loop does not return to DrawKeyLoopScreen between entries, so the panel is redrawn
      // here to put the next cell under the input field.
      DrawPanelOf(A(), true);
    }
  }

  Session& session_;
  World& world_;
  TextScreen& screen_;
  DebuggerState& d_;
  const int rows_;
  bool redraw_ = false;
  bool leave_ = false;
  // Borrowed from the debugger's own window, so it is valid only while that window is open;
  // StepBack hands it on to have the map beneath follow the battle.
  ScreenCell* map_ = nullptr;

  int ActivePanel = 0;
  std::array<uint16_t, 2> PanelAddress{};
  std::array<uint16_t, 2> PanelProcess{};
  // The cell that the break, watch, jump and field keys act on.
  uint16_t HighlightedAddress = 0;
  int16_t Counter = 0;
  bool AtPending = false;
  // Must stay declared after rows_, because members are initialised in that order and Page is
  // computed from it.
  const int Page;
};

}  // namespace

// Each opening has a new Debugger, so the counter and the selections start afresh; markers and the
// chosen viewer last, being kept in DebuggerState.
void RunDebugger(Session& session) {
  Debugger(session).Run();
}

void ShowNotAvailable(TextScreen& screen, std::string_view) {
  DiscardRest(screen, screen.MessageWindow("Not available on this version", ErrorAttr));
}

}  // namespace skarmix
