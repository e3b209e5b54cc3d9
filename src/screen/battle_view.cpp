#include "screen/battle_view.h"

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

// The marks, and what full debugging adds at each write: the watch record
// before a watched cell changes, ownership after a whole cell is copied, and
// the debugger once the step has drawn its marks.
class DebugMarks {
 public:
  DebugMarks(World& world, ScreenMemory& screen, int display, BattleUi& ui)
      : world_(world), ui_(ui), marks_(world, screen, display) {}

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
  void AfterCellCopy(int w, uint16_t address) {
    uint8_t& flags = world_.arena.CellFlags[address];
    flags = static_cast<uint8_t>((flags & (BreakFlag | WatchFlag)) | OwnerMarks[w]);
  }
  void AfterInstruction(int w, uint16_t pc, bool died) {
    marks_.AfterInstruction(w, pc, died);
    if (world_.debugger.WatchHit) ui_.RunDebugger(world_);
  }

 private:
  World& world_;
  BattleUi& ui_;
  MapMarks marks_;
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
void CountTrace(World& world, BattleUi& ui) {
  DebuggerState& d = world.debugger;
  if (d.TraceCountdown == 0 || --d.TraceCountdown > 0) return;
  if (d.TraceRepeats == 0) {
    d.TraceExpired = true;
    ui.RunDebugger(world);
    return;
  }
  --d.TraceRepeats;
  if (OpCode(world.arena.Core[NextPc(world)].Op) == DAT) {
    ui.RunDebugger(world);  // the traced process is about to die
  } else {
    const int w = world.battle.ActiveWarrior;
    const uint16_t current = world.warriors[w].Current;
    d.TraceCountdown = static_cast<uint16_t>(2 * CountProcesses(world, w, current, current));
  }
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
  DebugMarks hooks(world, screen.memory(), screen.Rows(), ui);
  bool died = false;
  unsigned sinceFrame = 0;
  while (!died && battle.RemainingSteps > 0) {
    CountTrace(world, ui);
    if (screen.KeyWaiting()) ui.HandleHotKey(world);
    const uint16_t pc = NextPc(world);
    if (world.arena.CellFlags[pc] & BreakFlag) {
      d.BreakAddress = pc;
      d.BreakHit = true;
      ui.RunDebugger(world);
    }
    died = ExecuteStep(world, hooks);
    if (battle.RemainingSteps > 0) --battle.RemainingSteps;
    if (++sinceFrame >= world.settings.Response) {
      sinceFrame = 0;
      screen.WaitFrameTick();
    }
  }
  screen.TextAttr = attr;
  battle.RoundTied = battle.RemainingSteps == 0;
}

}  // namespace skarmix
