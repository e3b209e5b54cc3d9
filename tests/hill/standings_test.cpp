// Scores and ranks from pair results: three points a win, one a tie.
#include "hill/standings.h"

#include <gtest/gtest.h>

namespace skarmix {
namespace {

TEST(Standings, ScoreAndRankFromPairResults) {
  // Four warriors; each row is one pair's wins1, wins2, ties.
  const std::vector<PairResult> pairs = {
      {{0, 1}, 5, 3, 2},   // 0: 15+2, 1: 9+2
      {{0, 2}, 0, 10, 0},  // 2: 30
      {{0, 3}, 1, 1, 8},   // 0: 3+8, 3: 3+8
      {{1, 2}, 0, 0, 10},  // both 10
      {{1, 3}, 2, 0, 8},   // 1: 6+8, 3: 8
      {{2, 3}, 4, 6, 0},   // 2: 12, 3: 18
  };
  struct Expected {
    int warrior;
    long wins, losses, ties, score;
    int rank;
  } expected[] = {
      // 2: wins 10+0+4, losses 0+0+6, ties 0+10+0; 3 x 14 + 10 = 52
      {2, 14, 6, 10, 52, 1},
      // 3: wins 1+0+6, losses 1+2+4, ties 8+8+0; 21 + 16 = 37
      {3, 7, 7, 16, 37, 2},
      // 1: wins 3+0+2, losses 5+0+0, ties 2+10+8; 15 + 20 = 35
      {1, 5, 5, 20, 35, 3},
      // 0: wins 5+0+1, losses 3+10+1, ties 2+0+8; 18 + 10 = 28
      {0, 6, 14, 10, 28, 4},
  };
  std::vector<Standing> standings = RankWarriors(4, pairs);
  ASSERT_EQ(standings.size(), 4u);
  for (size_t i = 0; i < standings.size(); ++i) {
    const Standing& s = standings[i];
    const Expected& e = expected[i];
    EXPECT_EQ(s.warrior, e.warrior) << i;
    EXPECT_EQ(s.wins, e.wins) << i;
    EXPECT_EQ(s.losses, e.losses) << i;
    EXPECT_EQ(s.ties, e.ties) << i;
    EXPECT_EQ(s.score, e.score) << i;
    EXPECT_EQ(s.rank, e.rank) << i;
  }
}

TEST(Standings, EqualScoresShareARankAndKeepTheirOrder) {
  struct Case {
    const char* name;
    int warriors;
    std::vector<PairResult> pairs;
    std::vector<int> order;  // warriors, best first
    std::vector<int> ranks;
  } cases[] = {
      {"all ties",
       3,
       {{{0, 1}, 0, 0, 4}, {{0, 2}, 0, 0, 4}, {{1, 2}, 0, 0, 4}},
       {0, 1, 2},
       {1, 1, 1}},
      // One win is worth three ties: 1 and 2 share second place, 3 is fourth.
      {"shared second",
       4,
       {{{0, 1}, 2, 0, 0}, {{0, 2}, 0, 0, 3}, {{1, 3}, 1, 0, 0}},
       {0, 1, 2, 3},
       {1, 2, 2, 4}},
      // A warrior in no finished pair ranks with score 0, after the others.
      {"no pair", 3, {{{1, 2}, 0, 1, 0}}, {2, 0, 1}, {1, 2, 2}},
  };
  for (const Case& c : cases) {
    std::vector<Standing> standings = RankWarriors(c.warriors, c.pairs);
    ASSERT_EQ(standings.size(), c.order.size()) << c.name;
    for (size_t i = 0; i < standings.size(); ++i) {
      EXPECT_EQ(standings[i].warrior, c.order[i]) << c.name << " " << i;
      EXPECT_EQ(standings[i].rank, c.ranks[i]) << c.name << " " << i;
    }
  }
}

}  // namespace
}  // namespace skarmix
