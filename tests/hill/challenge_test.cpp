// The challenger's side of a benchmark: rows from pairs and from rounds,
// round lengths as the engine counts cycles, totals and giving up.
#include "hill/challenge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hill/hill_warrior.h"
#include "hill/round_fighter.h"
#include "support/capture_console.h"
#include "support/temp_dir.h"

namespace skarmix {
namespace {

TEST(Challenge, ARowScoresPer100RoundsAndAveragesTheLengths) {
  struct Case {
    const char* name;
    ChallengeTally tally;
    long cycleLimit;
    double score, length;
    std::optional<long> firstLoss;
  } cases[] = {
      // Ten quick kills, each at the first cycle.
      {"quick kills", {10, 0, 0, 10, 0}, 1000, 300, 0.1, std::nullopt},
      {"ties at the limit", {0, 0, 4, 4000, 0}, 1000, 100, 100, std::nullopt},
      // (3 + 1) x 100 / 4; (1000 + 500 + 250 + 250) / 4 of 1000.
      {"mixed", {1, 2, 1, 2000, 2}, 1000, 100, 50, 2},
      {"all lost", {0, 3, 0, 3, 1}, 80000, 0, 100.0 / 80000, 1},
      {"thirds", {1, 1, 1, 300, 3}, 200, 400.0 / 3, 50, 3},
  };
  for (const Case& c : cases) {
    OpponentRow row = RowOf(c.tally, c.cycleLimit);
    EXPECT_EQ(row.wins, c.tally.wins) << c.name;
    EXPECT_EQ(row.losses, c.tally.losses) << c.name;
    EXPECT_EQ(row.ties, c.tally.ties) << c.name;
    EXPECT_DOUBLE_EQ(row.score, c.score) << c.name;
    EXPECT_DOUBLE_EQ(row.length, c.length) << c.name;
    EXPECT_EQ(row.firstLoss, c.firstLoss) << c.name;
  }
}

TEST(Challenge, RoundByRoundGivesWhatThePairGivesFromEitherSide) {
  // Rounds 1-6 as (winner of the pair, cycles run).
  const std::pair<int, long> rounds[] = {{0, 900}, {1, 30}, {0, 900}, {2, 12}, {2, 40}, {1, 7}};
  PairResult pair{{3, 5}};
  ChallengeTally asFirst, asSecond;
  for (long r = 1; r <= 6; ++r) {
    auto [winner, cycles] = rounds[r - 1];
    if (winner == 1 && ++pair.wins1 == 1) pair.firstWin1 = r;
    if (winner == 2 && ++pair.wins2 == 1) pair.firstWin2 = r;
    if (winner == 0) ++pair.ties;
    pair.cyclesRun += cycles;
    asFirst.AddRound(r, winner, cycles);
    asSecond.AddRound(r, winner == 0 ? 0 : 3 - winner, cycles);
  }
  for (auto [challenger, byRounds] : {std::pair(3, asFirst), std::pair(5, asSecond)}) {
    ChallengeTally byPair = TallyOf(pair, challenger);
    EXPECT_EQ(byPair.wins, byRounds.wins) << challenger;
    EXPECT_EQ(byPair.losses, byRounds.losses) << challenger;
    EXPECT_EQ(byPair.ties, byRounds.ties) << challenger;
    EXPECT_EQ(byPair.cyclesRun, byRounds.cyclesRun) << challenger;
    EXPECT_EQ(byPair.firstLoss, byRounds.firstLoss) << challenger;
  }
  EXPECT_EQ(asFirst.wins, 2);
  EXPECT_EQ(asFirst.firstLoss, 4);
  EXPECT_EQ(asSecond.losses, 2);
  EXPECT_EQ(asSecond.firstLoss, 2);
  EXPECT_EQ(asFirst.cyclesRun, 1889);
}

// The engine counts a round's cycles so that a warrior dead at its first
// instruction ran 1 cycle, whoever moved first, and a tie ran the limit.
TEST(Challenge, CyclesRunAsTheEngineCountsThem) {
  test::TempDir dir;
  const std::vector<std::string> files = {dir.Write("dead.red", ";name Dead\nDAT #0\n"),
                                          dir.Write("imp.red", ";name Imp\nMOV 0, 1\n"),
                                          dir.Write("sitter.red", ";name Sitter\nJMP 0\n")};
  Settings settings;
  settings.Cycles = 999;  // a limit of 1000
  test::CaptureConsole console;
  const std::vector<HillWarrior> w = AssembleWarriors(files, settings, console);
  RoundFighter fighter(settings);
  bool firsts[3] = {};
  for (uint32_t round = 1; round <= 12; ++round) {
    RoundRecord killed = fighter.Fight(w[0], w[1], 7, 0, round);
    ASSERT_EQ(killed.winner, 2);
    firsts[killed.first] = true;
    EXPECT_EQ(CyclesRun(1000, killed.cycles), 1) << round;
    // An imp cannot kill a warrior that never writes: the limit ends it.
    RoundRecord tied = fighter.Fight(w[1], w[2], 7, 0, round);
    ASSERT_EQ(tied.winner, 0);
    EXPECT_EQ(CyclesRun(1000, tied.cycles), 1000) << round;
  }
  EXPECT_TRUE(firsts[1] && firsts[2]);
}

OpponentRow Scored(double score) {
  OpponentRow row;
  row.score = score;
  row.wins = static_cast<long>(score);  // something to sum
  row.ties = 1;
  return row;
}

TEST(Challenge, TotalsAreTheMeanAndGivingUpComesWhenTheBestIsOutOfReach) {
  // Three opponents of four fought: 0, 150, 60. The best totals still
  // reachable after each: (0 + 900) / 4 = 225, (150 + 600) / 4 = 187.5,
  // (210 + 300) / 4 = 127.5.
  const std::vector<OpponentRow> rows = {Scored(0), Scored(150), Scored(60)};
  struct Case {
    std::optional<double> giveUpBelow;
    std::optional<int> gaveUpAfter;
  } cases[] = {
      {std::nullopt, std::nullopt},
      {0, std::nullopt},
      {127.5, std::nullopt},
      {127.6, 3},
      {187.5, 3},
      {187.6, 2},
      {225, 2},
      {225.1, 1},
      {300, 1},
  };
  for (const Case& c : cases) {
    ChallengeTotals totals = TotalsOf(rows, 4, c.giveUpBelow);
    EXPECT_EQ(totals.gaveUpAfter, c.gaveUpAfter) << c.giveUpBelow.value_or(-1);
    EXPECT_DOUBLE_EQ(totals.score, 70);
    EXPECT_EQ(totals.wins, 210);
    EXPECT_EQ(totals.ties, 3);
  }
  // Once every opponent is fought nothing is left to give up.
  EXPECT_FALSE(GivesUp(rows, 3, 300));
  EXPECT_TRUE(GivesUp(std::span(rows).first(2), 3, 200));
  EXPECT_FALSE(GivesUp({}, 3, 300));
  EXPECT_EQ(TotalsOf({}, 3, 300).score, 0);
}

}  // namespace
}  // namespace skarmix
