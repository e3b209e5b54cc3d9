#include "engine/queue.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "test_world.h"

namespace skarmix {
namespace {

using test::TestWorld;

TEST(Queue, ResetLeavesOneProcessAndChainsTheRestUpToMaxProc) {
  for (int maxProc : {1, 2, 5, 10000}) {
    SCOPED_TRACE(maxProc);
    TestWorld t(8000, maxProc);
    World& world = t.world();
    Warrior& warrior = world.warriors[1];
    // Leftovers of an earlier round.
    for (QueueEntry& entry : warrior.Queue) entry = {77, 3};
    warrior.Current = 3;
    warrior.FreeHead = 4;
    world.warriors[0].Current = 2;

    ResetQueue(world, 1);

    EXPECT_EQ(warrior.Current, 0);
    EXPECT_EQ(warrior.FreeHead, 1);
    EXPECT_EQ(warrior.Queue[0].Next, 0);
    EXPECT_EQ(warrior.Queue[0].Address, 77) << "placement sets the address";
    std::vector<unsigned> expected(maxProc);
    std::iota(expected.begin(), expected.end(), 1u);
    EXPECT_EQ(t.FreeChain(1), expected);
    EXPECT_EQ(warrior.Queue[maxProc].Next, QueueEndMark);
    EXPECT_EQ(world.warriors[0].Current, 2) << "the other warrior is left alone";
  }
}

TEST(Queue, InitClearsScoresAndResetsBothQueues) {
  TestWorld t(8000, 3);
  World& world = t.world();
  for (Warrior& warrior : world.warriors) {
    warrior.Wins = 4;
    warrior.Losses = 5;
    warrior.Ties = 6;
    warrior.Current = 2;
    warrior.FreeHead = 3;
  }
  InitQueues(world);
  for (int w = 0; w < 2; ++w) {
    const Warrior& warrior = world.warriors[w];
    EXPECT_EQ(warrior.Wins, 0);
    EXPECT_EQ(warrior.Losses, 0);
    EXPECT_EQ(warrior.Ties, 0);
    EXPECT_EQ(warrior.Current, 0);
    EXPECT_EQ(t.FreeChain(w), (std::vector<unsigned>{1, 2, 3}));
  }
}

TEST(Queue, CountProcessesCountsLinksAlongTheRing) {
  TestWorld t;
  std::vector<QueueEntry>& queue = t.world().warriors[0].Queue;
  // The ring 0 -> 3 -> 5 -> 0.
  queue[0].Next = 3;
  queue[3].Next = 5;
  queue[5].Next = 0;
  struct Case {
    uint16_t from, to;
    int links;
  } cases[] = {{0, 0, 3}, {5, 5, 3}, {0, 3, 1}, {0, 5, 2}, {3, 0, 2}, {5, 3, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(CountProcesses(t.world(), 0, c.from, c.to), c.links) << c.from << " to " << c.to;
  }
  queue[0].Next = 0;
  EXPECT_EQ(CountProcesses(t.world(), 0, 0, 0), 1) << "a lone process";
}

}  // namespace
}  // namespace skarmix
