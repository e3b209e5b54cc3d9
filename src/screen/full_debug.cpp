// The battle view's loop with full debugging; its own step handlers are
// made here, those of its quiet batches in quiet_steps.cpp.
#include <algorithm>

#include "engine/driver.h"
#include "engine/queue.h"
#include "engine/round_history.h"
#include "screen/battle_view.h"
#include "screen/view_loop.h"

namespace skarmix {

namespace {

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
  RoundHistory& history = world.history;
  const uint32_t rewinds = history.Rewinds;
  ++history.Steps;
  const bool died = ExecuteStep(world, hooks);
  if (history.Rewinds != rewinds) {
    // The debugger at a watch point went back in the middle of this step,
    // whose end then ran on the battle it went back to: go back again.
    StepBackTo(world, history.Steps, screen.memory().Cells.data(), screen.Rows());
    return false;
  }
  if (world.battle.RemainingSteps > 0) --world.battle.RemainingSteps;
  return died;
}

}  // namespace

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
  OwningMarks marks(world, screen.memory().Cells.data(), screen.Rows());
  DebugMarks hooks(world, marks, stops);
  // Read at every batch, as the speed mode does: a Response typed on the
  // control panel sets the pace at once.
  const auto response = [&world] { return std::max<unsigned>(world.settings.Response, 1); };
  unsigned sinceFrame = 0;
  while (!battle.Decided && battle.RemainingSteps > 0) {
    // Keys are read from the terminal at frame ticks, so up to the next tick
    // a battle with nothing to stop it runs as fast as a batch.
    if (d.TraceCountdown == 0 && !stops.Flagged() && !screen.KeyWaiting()) {
      const unsigned steps =
          std::min<unsigned>(response() - sinceFrame, static_cast<unsigned>(battle.RemainingSteps));
      sinceFrame += QuietSteps(world, marks, steps, battle.Decided);
    } else {
      battle.Decided = WatchedStep(world, hooks, stops, screen);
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
