#include "engine/queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "test_world.h"

namespace skarmix {
namespace {

using test::TestWorld;

// A new round resets one warrior's queue; a new battle resets both and
// their scores.
TEST(Queue, ResetLeavesOneProcessAndChainsTheRestUpToMaxProc) {
  for (int maxProc : {1, 2, 5, 10000}) {
    for (bool battle : {false, true}) {
      SCOPED_TRACE(testing::Message() << maxProc << (battle ? ", new battle" : ", new round"));
      TestWorld t(8000, maxProc);
      World& world = t.world();
      // Leftovers of an earlier round that handed out every entry it could:
      // all but entry MaxProc.
      for (Warrior& warrior : world.warriors) {
        std::fill_n(warrior.Queue.begin(), maxProc, QueueEntry{77, 3});
        warrior.Current = 3;
        warrior.FreeHead = 4;
        warrior.Wins = 4;
        warrior.Losses = 5;
        warrior.Ties = 6;
      }

      if (battle)
        InitQueues(world);
      else
        ResetQueue(world, 1);

      for (int w = 0; w < 2; ++w) {
        const Warrior& warrior = world.warriors[w];
        EXPECT_EQ(warrior.Wins, battle ? 0 : 4) << w;
        EXPECT_EQ(warrior.Losses, battle ? 0 : 5) << w;
        EXPECT_EQ(warrior.Ties, battle ? 0 : 6) << w;
        if (w == 0 && !battle) {
          EXPECT_EQ(warrior.Current, 3) << "the other warrior is left alone";
          EXPECT_EQ(warrior.Queue[0].Next, 3) << "the other warrior is left alone";
          continue;
        }
        EXPECT_EQ(warrior.Current, 0) << w;
        EXPECT_EQ(warrior.FreeHead, 1) << w;
        EXPECT_EQ(warrior.Queue[0].Next, 0) << w;
        EXPECT_EQ(warrior.Queue[0].Address, 77) << "placement sets the address";
        std::vector<unsigned> expected(maxProc);
        std::iota(expected.begin(), expected.end(), 1u);
        EXPECT_EQ(t.FreeChain(w), expected) << w;
        EXPECT_EQ(warrior.Queue[maxProc].Next, QueueEndMark) << w;
      }
    }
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
