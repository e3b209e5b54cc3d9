// Two warriors taking turns, through ExecuteStep and through RunBatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/queue.h"
#include "engine/step.h"
#include "recording_hooks.h"
#include "test_world.h"

namespace skarmix {
namespace {

using test::RecordingHooks;
using test::TestWorld;

// Warrior 1 is an imp at 0. Warrior 2 counts down four turns at 10, then
// drops a DAT on the cell the imp has just written and will execute next.
class ImpAgainstBomber : public ::testing::Test {
 protected:
  // The imp moves on steps 1, 3, 5, 7 and 9 and by then has written cell 5. The other warrior
  // spends steps 2, 4, 6 and 8 on DJN, counting 4 down to 0, and on step 10 its MOV at 11 copies
  // cell 12 to 11 - 6 = 5. On step 11 the imp executes that DAT.
  void SetUp() override {
    t.Load(0, {"MOV 0, 1"});
    t.Load(10, {"DJN 0, #4", "MOV 1, -6", "DAT #0, #0"});
    t.Start(0, 0);
    t.Start(1, 10);
    t.world().battle.ActiveWarrior = 0;
  }

  // How the core looks once the imp has died on the bomb.
  void ExpectFinalCore() {
    for (unsigned address = 1; address <= 4; ++address) {
      EXPECT_EQ(t.At(address), t.Cell("MOV 0, 1")) << address;
    }
    EXPECT_EQ(t.At(5), t.Cell("DAT #0, #0"));
    EXPECT_EQ(t.At(6), EmptyCell);
    EXPECT_EQ(t.At(10), t.Cell("DJN 0, #0"));
    // The dead warrior's entry already points to the cell after the DAT, 5 + 1 = 6. The survivor
    // has executed the MOV at 11 and would go on at 12.
    EXPECT_EQ(t.TurnOrder(0), std::vector<unsigned>{6});
    EXPECT_EQ(t.TurnOrder(1), std::vector<unsigned>{12});
  }

  static constexpr int FatalStep = 11;
  TestWorld t;
};

TEST_F(ImpAgainstBomber, StepByStepTheImpDiesOnTheEleventhStep) {
  World& world = t.world();
  NoHooks hooks;
  for (int step = 1; step <= FatalStep; ++step) {
    const int mover = world.battle.ActiveWarrior;
    EXPECT_EQ(mover, (step - 1) % 2) << "step " << step;
    // ExecuteStep returns true only for the step in which a warrior dies, and the turn still
    // passes to the other one.
    EXPECT_EQ(ExecuteStep(world, hooks), step == FatalStep) << "step " << step;
  }
  EXPECT_EQ(world.battle.ActiveWarrior, 1) << "the survivor moves next";
  ExpectFinalCore();
}

TEST_F(ImpAgainstBomber, RunBatchStopsRightAfterTheFatalStep) {
  // left is what BatchLeft must hold afterwards. Death ends a batch early and leaves the steps not
  // run: 800 - 11 = 789, or 4 + 4 + 3 steps with 1 left. In the last case death falls on the final
  // step and left is 0, so only the return value tells it from a batch that simply ran out.
  struct Batch {
    uint16_t size;
    bool lastDied;
    uint16_t left;
  };
  const std::vector<Batch> cases[] = {
      {{800, true, 800 - FatalStep}},
      {{4, false, 0}, {4, false, 0}, {4, true, 1}},
      {{0, false, 0}, {FatalStep, true, 0}},
  };
  for (const std::vector<Batch>& batches : cases) {
    SCOPED_TRACE(batches.size());
    // Called again for each case because a finished battle leaves the DJN counter at 0 and the
    // turn with warrior 2. Cells 1 to 5 need no care, as the imp rewrites them before they matter.
    SetUp();
    NoHooks hooks;
    for (const Batch& batch : batches) {
      t.world().battle.BatchLeft = batch.size;
      EXPECT_EQ(RunBatch(t.world(), hooks), batch.lastDied);
      EXPECT_EQ(t.world().battle.BatchLeft, batch.left);
    }
    EXPECT_EQ(t.world().battle.ActiveWarrior, 1);
    ExpectFinalCore();
  }
}

// Cells that keep processes alive for a while: few DATs, many SPLs, and
// fields that point nearby so that processes meet and change each other.
CoreCell RandomCell(std::mt19937& random, int coreSize) {
  // The index is the operation code: DAT has weight 1 of 33 and SPL, code 10, has 5. Codes 11 to
  // 15 name no operation but are drawn as well, so both ways of running must agree on them too.
  static constexpr std::array<double, 16> weights = {1, 3, 3, 3, 2, 2, 2, 2,
                                                     2, 3, 5, 1, 1, 1, 1, 1};
  std::discrete_distribution<unsigned> code(weights.begin(), weights.end());
  std::uniform_int_distribution<unsigned> mode(0, 3);
  std::uniform_int_distribution<int> offset(-8, 8);
  const auto field = [&] {
    // % keeps the sign in C++, so the size is added before the second %. An offset of -3 becomes
    // 7997 in 8000 cells, and in a core of one cell the result is always 0.
    return static_cast<uint16_t>((offset(random) % coreSize + coreSize) % coreSize);
  };
  const unsigned op = PackOp(code(random), mode(random), mode(random));
  return {static_cast<uint8_t>(op), field(), field()};
}

// Random cores run once step by step and once in batches must end alike,
// with the same hook events; the queues must stay whole all the while.
TEST(Battle, RunBatchAgreesWithExecuteStep) {
  struct Case {
    int coreSize, maxProc;
  } cases[] = {{8000, 8000}, {8000, 3}, {97, 64}, {10000, 1}, {1, 5}};
  // The fixed seed gives the same cores on every run with the same standard library, so a failing
  // round can be repeated.
  std::mt19937 random(88);
  for (const Case& c : cases) {
    for (int round = 0; round < 20; ++round) {
      SCOPED_TRACE(std::to_string(c.coreSize) + " cells, MaxProc " + std::to_string(c.maxProc) +
                   ", round " + std::to_string(round));
      TestWorld single(c.coreSize, c.maxProc);
      TestWorld batched(c.coreSize, c.maxProc);
      for (int address = 0; address < c.coreSize; ++address) {
        // One cell is drawn and stored in both worlds; two separate draws would make the cores
        // differ from the start.
        single.At(address) = batched.At(address) = RandomCell(random, c.coreSize);
      }
      std::uniform_int_distribution<unsigned> anywhere(0, c.coreSize - 1);
      for (int w = 0; w < 2; ++w) {
        const unsigned pc = anywhere(random);
        single.Start(w, pc);
        batched.Start(w, pc);
      }
      single.world().battle.ActiveWarrior = batched.world().battle.ActiveWarrior = round % 2;

      RecordingHooks singleHooks(single.world());
      RecordingHooks batchedHooks(batched.world());
      bool singleDied = false;
      bool batchedDied = false;
      for (int batch = 0; batch < 60 && !batchedDied; ++batch) {
        // A reference, so after RunBatch it shows how many steps were not run.
        uint16_t& left = batched.world().battle.BatchLeft;
        left = 17;
        batchedDied = RunBatch(batched.world(), batchedHooks);
        // Runs as many single steps as the batch took: with 6 left over, step goes from 6 to 16,
        // which is 11 steps. Both worlds then stand at the same moment and can be compared.
        for (int step = left; step < 17 && !singleDied; ++step) {
          singleDied = ExecuteStep(single.world(), singleHooks);
        }
        ASSERT_EQ(singleDied, batchedDied) << "batch " << batch;

        const World& world = single.world();
        for (int address = 0; address < c.coreSize; ++address) {
          // Fields must stay below the core size, since they are kept as addresses already
          // wrapped.
          ASSERT_LT(world.arena.Core[address].A, c.coreSize);
          ASSERT_LT(world.arena.Core[address].B, c.coreSize);
        }
        for (int w = 0; w < 2; ++w) {
          const Warrior& warrior = world.warriors[w];
          ASSERT_EQ(warrior.Current, batched.world().warriors[w].Current);
          ASSERT_EQ(warrior.FreeHead, batched.world().warriors[w].FreeHead);
          ASSERT_EQ(world.battle.Previous[w], batched.world().battle.Previous[w]);
          ASSERT_EQ(single.TurnOrder(w), batched.TurnOrder(w));
          // Ring and free chain share the entries 0..MaxProc between them.
          ASSERT_EQ(CountProcesses(world, w, warrior.Current, warrior.Current) +
                        static_cast<int>(single.FreeChain(w).size()),
                    c.maxProc + 1);
          for (unsigned pc : single.TurnOrder(w)) ASSERT_LT(pc, static_cast<unsigned>(c.coreSize));
        }
      }
      EXPECT_EQ(single.world().battle.ActiveWarrior, batched.world().battle.ActiveWarrior);
      // Only the first coreSize cells were filled, so the comparison stops there.
      EXPECT_TRUE(std::equal(single.world().arena.Core.begin(),
                             single.world().arena.Core.begin() + c.coreSize,
                             batched.world().arena.Core.begin()));
      EXPECT_EQ(singleHooks.events, batchedHooks.events);
      EXPECT_EQ(singleHooks.warriors, batchedHooks.warriors);
    }
  }
}

}  // namespace
}  // namespace skarmix
