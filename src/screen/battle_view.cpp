#include "screen/battle_view.h"

#include <algorithm>

#include "engine/driver.h"
#include "engine/queue.h"

namespace skarmix {

int AddressesPerPosition(int maxAddress, int display) {
  return maxAddress / (display * ScreenColumns) + 1;
}

MapMarks::MapMarks(const World& world, ScreenMemory& screen, int display)
    : cells_(screen.Cells.data()) {
  const int k = AddressesPerPosition(world.settings.MaxAddress, display);
  for (int a = 0; a < MaxCoreCells; ++a) position_[a] = static_cast<uint16_t>(a / k);
  for (int w = 0; w < 2; ++w) {
    const DisplayStyle& s = world.warriors[w].Style;
    modify_[w] = {s.ModifyChar, s.ModifyColor};
    bModify_[w] = {s.BModChar, s.BModColor};
    active_[w] = {s.ActiveChar, s.ActiveColor};
    damage_[w] = {s.DamageChar, s.DamageColor};
  }
}

namespace {

// The marks and what every step of full debugging keeps besides: the
// ownership of a cell that a MOV copied whole.
class OwningMarks {
 public:
  OwningMarks(World& world, ScreenMemory& screen, int display)
      : flags_(world.arena.CellFlags.data()), marks_(world, screen, display) {}

  void BeforeCoreWrite(int, uint16_t, uint16_t) {}
  void AfterCoreWrite(int w, uint16_t address, WriteMark mark) {
    marks_.AfterCoreWrite(w, address, mark);
  }
  void AfterCellCopy(int w, uint16_t address) {
    flags_[address] =
        static_cast<uint8_t>((flags_[address] & (BreakFlag | WatchFlag)) | OwnerMarks[w]);
  }
  void AfterInstruction(int w, uint16_t pc, bool died) { marks_.AfterInstruction(w, pc, died); }

 private:
  uint8_t* flags_;
  MapMarks marks_;
};

// The calls that can stop the battle: the debugger and the hot keys. Either
// may set or clear break and watch points, so after one the loop looks at
// them again.
class Stops {
 public:
  Stops(World& world, BattleUi& ui) : world_(world), ui_(ui) { Look(); }

  void Debugger() {
    ui_.RunDebugger(world_);
    Look();
  }
  void HotKey() {
    ui_.HandleHotKey(world_);
    Look();
  }
  // Some cell has a break or a watch point.
  bool Flagged() const { return flagged_; }

 private:
  void Look() {
    const auto flags = world_.arena.CellFlags.begin();
    flagged_ = std::any_of(flags, flags + world_.settings.CoreSize(),
                           [](uint8_t f) { return (f & (BreakFlag | WatchFlag)) != 0; });
  }

  World& world_;
  BattleUi& ui_;
  bool flagged_ = false;
};

// The marks and ownership, and the watch record before a watched cell
// changes, with the debugger once the step has drawn its marks.
class DebugMarks {
 public:
  DebugMarks(World& world, OwningMarks& marks, Stops& stops)
      : world_(world), marks_(marks), stops_(stops) {}

  void BeforeCoreWrite(int, uint16_t pc, uint16_t address) {
    const uint8_t flags = world_.arena.CellFlags[address];
    if (!(flags & WatchFlag)) return;
    DebuggerState& d = world_.debugger;
    d.WatchHit = true;
    d.WatchPc = pc;
    d.WatchBefore = world_.arena.Core[address];
    d.WatchAddress = address;
    d.WatchOwner = flags & OwnerMask;
  }
  void AfterCoreWrite(int w, uint16_t address, WriteMark mark) {
    marks_.AfterCoreWrite(w, address, mark);
  }
  void AfterCellCopy(int w, uint16_t address) { marks_.AfterCellCopy(w, address); }
  void AfterInstruction(int w, uint16_t pc, bool died) {
    marks_.AfterInstruction(w, pc, died);
    if (world_.debugger.WatchHit) stops_.Debugger();
  }

 private:
  World& world_;
  OwningMarks& marks_;
  Stops& stops_;
};

// What both loops do first; returns the text attribute to put back.
uint8_t StartViewRound(World& world, TextScreen& screen) {
  const uint8_t attr = screen.TextAttr;
  screen.ClearScreen();
  for (int w = 0; w < 2; ++w) world.battle.Previous[w] = world.warriors[w].Current;
  world.battle.RemainingSteps = StepBudget(world.settings);
  return attr;
}

uint16_t NextPc(const World& world) {
  const Warrior& mover = world.warriors[world.battle.ActiveWarrior];
  return mover.Queue[mover.Current].Address;
}

// Counts a trace down before a step and opens the debugger when it runs
// out; a thread trace lets its process pass TraceRepeats more times.
void CountTrace(World& world, Stops& stops) {
  DebuggerState& d = world.debugger;
  if (d.TraceCountdown == 0 || --d.TraceCountdown > 0) return;
  if (d.TraceRepeats == 0) {
    d.TraceExpired = true;
    stops.Debugger();
    return;
  }
  --d.TraceRepeats;
  if (OpCode(world.arena.Core[NextPc(world)].Op) == DAT) {
    stops.Debugger();  // the traced process is about to die
  } else {
    const int w = world.battle.ActiveWarrior;
    const uint16_t current = world.warriors[w].Current;
    d.TraceCountdown = static_cast<uint16_t>(2 * CountProcesses(world, w, current, current));
  }
}

// One step with everything the debugger looks at around it: the trace, the
// keys, a break point before it, watch points in it.
bool WatchedStep(World& world, DebugMarks& hooks, Stops& stops, TextScreen& screen) {
  CountTrace(world, stops);
  if (screen.KeyWaiting()) stops.HotKey();
  const uint16_t pc = NextPc(world);
  if (world.arena.CellFlags[pc] & BreakFlag) {
    world.debugger.BreakAddress = pc;
    world.debugger.BreakHit = true;
    stops.Debugger();
  }
  const bool died = ExecuteStep(world, hooks);
  if (world.battle.RemainingSteps > 0) --world.battle.RemainingSteps;
  return died;
}

// Steps that nothing can stop (no trace, no break or watch point, no key)
// up to STEPS, as one batch; returns the steps run. BatchLeft is 0 again
// before anyone can look.
unsigned QuietSteps(World& world, OwningMarks& marks, unsigned steps, bool& died) {
  BattleState& battle = world.battle;
  battle.BatchLeft = static_cast<uint16_t>(steps);
  died = RunBatch(world, marks);
  const unsigned ran = steps - battle.BatchLeft;
  battle.BatchLeft = 0;
  battle.RemainingSteps -= static_cast<int32_t>(ran);
  return ran;
}

}  // namespace

void RunSpeedView(World& world, BattleUi& ui, TextScreen& screen) {
  const uint8_t attr = StartViewRound(world, screen);
  if (world.settings.DebugOnStart) ui.RunDebugger(world);
  MapMarks marks(world, screen.memory(), screen.Rows());
  RunBatches(world, marks, [&] {
    screen.WaitFrameTick();
    if (screen.KeyWaiting()) ui.HandleHotKey(world);
  });
  screen.TextAttr = attr;
}

void RunFullDebug(World& world, BattleUi& ui, TextScreen& screen) {
  const uint8_t attr = StartViewRound(world, screen);
  BattleState& battle = world.battle;
  DebuggerState& d = world.debugger;
  battle.BatchLeft = 0;
  d.WatchHit = d.BreakHit = d.TraceExpired = d.ThreadTraceMode = false;
  d.TraceCountdown = 0;
  d.TraceRepeats = 0;
  if (world.settings.DebugOnStart) {
    ui.RunDebugger(world);
    // A trace started now counts from the first step, as one started in
    // mid-round counts from the step after the interrupted one.
    if (d.TraceCountdown > 0) ++d.TraceCountdown;
  }
  Stops stops(world, ui);
  OwningMarks marks(world, screen.memory(), screen.Rows());
  DebugMarks hooks(world, marks, stops);
  // Read at every batch, as the speed mode does: a Response typed on the
  // control panel sets the pace at once.
  const auto response = [&world] { return std::max<unsigned>(world.settings.Response, 1); };
  bool died = false;
  unsigned sinceFrame = 0;
  while (!died && battle.RemainingSteps > 0) {
    // Keys are read from the terminal at frame ticks, so up to the next tick
    // a battle with nothing to stop it runs as fast as a batch.
    if (d.TraceCountdown == 0 && !stops.Flagged() && !screen.KeyWaiting()) {
      const unsigned steps = std::min<unsigned>(response() - sinceFrame,
                                                static_cast<unsigned>(battle.RemainingSteps));
      sinceFrame += QuietSteps(world, marks, steps, died);
    } else {
      died = WatchedStep(world, hooks, stops, screen);
      ++sinceFrame;
    }
    // A smaller Response than the steps since the frame ends the batch now.
    if (sinceFrame >= response()) {
      sinceFrame = 0;
      screen.WaitFrameTick();
    }
  }
  screen.TextAttr = attr;
  battle.RoundTied = battle.RemainingSteps == 0;
}

}  // namespace skarmix
