#include "screen/battle_view.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/test_world.h"
#include "support/quiet_ui.h"
#include "support/screen_session.h"

namespace skarmix {
namespace {

TEST(BattleView, MapPositions) {
  struct Case {
    int coreSize, display, k;
    int address, column, row;  // where ADDRESS is shown
  } cases[] = {
      {8000, 25, 4, 3, 1, 1},      {8000, 25, 4, 7999, 80, 25}, {8000, 50, 2, 7999, 80, 50},
      {2001, 25, 2, 2000, 41, 13}, {1000, 25, 1, 999, 40, 13},  {10000, 25, 5, 9999, 80, 25},
      {1, 25, 1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coreSize) + " on " + std::to_string(c.display));
    EXPECT_EQ(AddressesPerPosition(c.coreSize - 1, c.display), c.k);
    test::ScreenSession s(c.display, c.coreSize);
    MapMarks marks(s.world(), s.screen().memory(), c.display);
    marks.AfterInstruction(0, static_cast<uint16_t>(c.address), false);
    EXPECT_EQ(s.At(c.column, c.row), (ScreenCell{'1', 16}));
  }
}

// Runs one step of warrior 1 from address 100 with the marks drawn on a
// core of 100 cells, one address per position.
test::ScreenSession& StepWithMarks(test::ScreenSession& s, const std::vector<const char*>& code) {
  World& world = s.world();
  for (size_t i = 0; i < code.size(); ++i)
    world.arena.Core[10 + i] = test::ParseCell(code[i], world.settings.CoreSize());
  world.warriors[1].Queue[world.warriors[1].Current].Address = 10;
  world.battle.ActiveWarrior = 1;
  MapMarks marks(world, s.screen().memory(), 25);
  ExecuteStep(world, marks);
  return s;
}

TEST(BattleView, MarksOfAStep) {
  const ScreenCell active{'2', 32}, damage{'2', 175}, modify{249, 2}, bModify{'-', 2};
  const ScreenCell blank{' ', 7};
  struct Case {
    std::vector<const char*> code;
    std::vector<ScreenCell> cells;  // positions 10, 11 and 12 afterwards
  } cases[] = {
      {{"MOV 0, 0"}, {active, blank, blank}},
      {{"MOV 0, 1"}, {active, modify, blank}},
      {{"DAT #0, #0"}, {damage, blank, blank}},
      {{"JMP 2, 0"}, {active, blank, blank}},
      {{"ADD #1, 2"}, {active, blank, bModify}},
      // The predecrement marks its pointer, then DJN writes the same cell.
      {{"DJN 0, <1", "DAT #0, #1"}, {active, bModify, blank}},
      {{"MOV <1, <2", "DAT #0, #1", "DAT #0, #1"}, {active, modify, modify}},
      {{"CMP <1, 2", "DAT #0, #1"}, {active, modify, blank}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.front());
    test::ScreenSession s(25, 100);
    StepWithMarks(s, c.code);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.At(11 + i, 1), c.cells[i]) << "position " << 10 + i;
  }
}

// A battle UI that records what the full-debugging loop shows the
// debugger, and ends or steers the round as a test asks.
class DebugProbe final : public test::QuietUi {
 public:
  explicit DebugProbe(std::function<void(World&)> onDebugger) : onDebugger_(onDebugger) {}
  std::vector<DebuggerState> entries;
  std::vector<int32_t> stepsLeft;

  void RunDebugger(World& world) override {
    entries.push_back(world.debugger);
    stepsLeft.push_back(world.battle.RemainingSteps);
    DebuggerState& d = world.debugger;
    d.WatchHit = d.BreakHit = d.TraceExpired = d.ThreadTraceMode = false;
    onDebugger_(world);
  }

 private:
  std::function<void(World&)> onDebugger_;
};

// Both warriors start: warrior 1 at 100 with CODE, warrior 2 at 500 on a
// JMP 0 loop; warrior 1 moves first.
void StartRound(World& world, const std::vector<const char*>& code) {
  for (size_t i = 0; i < code.size(); ++i)
    world.arena.Core[100 + i] = test::ParseCell(code[i], world.settings.CoreSize());
  world.arena.Core[500] = test::ParseCell("JMP 0, 0", world.settings.CoreSize());
  world.warriors[0].Queue[world.warriors[0].Current].Address = 100;
  world.warriors[1].Queue[world.warriors[1].Current].Address = 500;
  world.battle.ActiveWarrior = 0;
  world.settings.Cycles = 9;  // 20 steps
}

TEST(FullDebug, AWatchedWriteStopsAfterTheStepWithTheCellAsItWas) {
  test::ScreenSession s;
  World& world = s.world();
  StartRound(world, {"MOV 0, 1", "DAT #7, #8"});
  world.arena.CellFlags[101] |= WatchFlag;
  world.arena.CellFlags[101] = (world.arena.CellFlags[101] & ~OwnerMask) | OwnerMarks[1];
  DebugProbe probe([](World&) {});
  RunFullDebug(world, probe, s.screen());
  ASSERT_FALSE(probe.entries.empty());
  const DebuggerState& d = probe.entries.front();
  EXPECT_TRUE(d.WatchHit);
  EXPECT_EQ(d.WatchAddress, 101);
  EXPECT_EQ(d.WatchPc, 100);
  EXPECT_EQ(d.WatchOwner, OwnerMarks[1]);
  EXPECT_EQ(d.WatchBefore, test::ParseCell("DAT #7, #8", 8000));
  // The MOV copied a whole cell: the target is warrior 1's now, its watch
  // point kept.
  EXPECT_EQ(world.arena.CellFlags[101], OwnerMarks[0] | WatchFlag);
  EXPECT_EQ(probe.stepsLeft.front(), 20);  // before the step was counted
}

TEST(FullDebug, ABreakPointStopsBeforeTheInstructionAndANextRoundKeyMakesATie) {
  test::ScreenSession s;
  World& world = s.world();
  StartRound(world, {"JMP 1, 0", "JMP 0, 0"});
  world.arena.CellFlags[101] |= BreakFlag;
  DebugProbe probe([](World& w) {
    // The next-round key: the step under way still runs.
    w.battle.RemainingSteps = 0;
    w.battle.RoundTied = true;
  });
  RunFullDebug(world, probe, s.screen());
  ASSERT_EQ(probe.entries.size(), 1u);
  EXPECT_TRUE(probe.entries[0].BreakHit);
  EXPECT_EQ(probe.entries[0].BreakAddress, 101);
  EXPECT_EQ(probe.stepsLeft[0], 18);  // warrior 1's JMP and warrior 2's step ran
  EXPECT_TRUE(world.battle.RoundTied);
  EXPECT_EQ(world.battle.BatchLeft, 0);
  // The interrupted step ran: warrior 1's process went on from 101.
  EXPECT_EQ(world.warriors[0].Queue[world.warriors[0].Current].Address, 101);
}

TEST(FullDebug, ATraceOpensTheDebuggerWhenItsCountRunsOut) {
  test::ScreenSession s;
  World& world = s.world();
  StartRound(world, {"JMP 0, 0"});
  world.settings.DebugOnStart = true;
  int opened = 0;
  DebugProbe probe([&](World& w) {
    // At the round start: a trace of three steps.
    if (opened++ == 0) w.debugger.TraceCountdown = 3;
  });
  RunFullDebug(world, probe, s.screen());
  ASSERT_EQ(probe.entries.size(), 2u);
  EXPECT_TRUE(probe.entries[1].TraceExpired);
  EXPECT_EQ(probe.stepsLeft[1], 17);  // three steps from the first
}

TEST(FullDebug, StepsRunAsABatchOrOneByOneGiveTheSameRound) {
  // A watch point that no step reaches makes the loop look around every
  // step; without it the steps between frames run as a batch.
  struct Outcome {
    std::array<CoreCell, 8000> core;
    ScreenMemory screen;
    std::vector<uint8_t> flags;
    int32_t remaining;
    bool tied;
    uint8_t active;
  };
  const auto run = [](bool watched) {
    test::ScreenSession s;
    World& world = s.world();
    StartRound(world, {"ADD #4, 3", "MOV 2, @2", "JMP -2, 0", "DAT #0, #0"});
    world.arena.Core[500] = test::ParseCell("MOV 0, 1", 8000);
    world.settings.Cycles = 3000;
    world.settings.Response = 37;
    if (watched) world.arena.CellFlags[7000] |= WatchFlag;
    DebugProbe probe([](World&) {});
    RunFullDebug(world, probe, s.screen());
    EXPECT_TRUE(probe.entries.empty());
    world.arena.CellFlags[7000] &= ~WatchFlag;
    Outcome outcome{{},
                    s.screen().memory(),
                    world.arena.CellFlags,
                    world.battle.RemainingSteps,
                    world.battle.RoundTied,
                    world.battle.ActiveWarrior};
    std::copy_n(world.arena.Core.begin(), 8000, outcome.core.begin());
    return outcome;
  };
  const Outcome batched = run(false), stepped = run(true);
  EXPECT_EQ(batched.core, stepped.core);
  EXPECT_EQ(batched.screen.Cells, stepped.screen.Cells);
  EXPECT_EQ(batched.flags, stepped.flags);
  EXPECT_EQ(batched.remaining, stepped.remaining);
  EXPECT_EQ(batched.tied, stepped.tied);
  EXPECT_EQ(batched.active, stepped.active);
}

}  // namespace
}  // namespace skarmix
