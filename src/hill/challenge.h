// The challenger's side of a benchmark: how one warrior does against each
// opponent of a set, and whether it may stop early. Pure computation over
// finished pairs or single rounds, apart from any output format, so that the
// round robin program and the library report the same numbers.
#pragma once

#include <optional>
#include <span>

#include "hill/results.h"

namespace skarmix {

// One pair as the challenger saw it, summed over its rounds.
struct ChallengeTally {
  long wins = 0;
  long losses = 0;
  long ties = 0;
  long long cyclesRun = 0;  // over all rounds
  long firstLoss = 0;       // the round (from 1) of the first loss; 0: none

  // Counts round ROUND (from 1; rounds added in order) that ended with
  // OUTCOME (1 the challenger won, 2 the opponent won, 0 a tie) after
  // CYCLES_RUN cycles.
  void AddRound(long round, int outcome, long cyclesRun);
};

// PAIR from the side of its warrior CHALLENGER (warrior1 or warrior2 of it).
ChallengeTally TallyOf(const PairResult& pair, int challenger);

// The cycles a round ran when the rounds log says CYCLES_LEFT were left of
// a limit of CYCLE_LIMIT: a round ended by the first instruction ran 1, a tie
// ran the whole limit.
long CyclesRun(long cycleLimit, long cyclesLeft);

// The challenger's row for one opponent.
struct OpponentRow {
  long wins = 0;
  long losses = 0;
  long ties = 0;
  double score = 0;   // (3 wins + ties) x 100 / rounds: 0 to 300
  double length = 0;  // the rounds' average cycles run, in percent of the limit
  std::optional<long> firstLoss;
};

OpponentRow RowOf(const ChallengeTally& tally, long cycleLimit);

// The best score a row can have: every round won.
inline constexpr double BestScore = 300;

struct ChallengeTotals {
  double score = 0;  // the mean of the rows' scores (of the opponents fought)
  long wins = 0;
  long losses = 0;
  long ties = 0;
  // The opponents fought before the challenger gave up; none when it did not.
  std::optional<int> gaveUpAfter;
};

// True when, after the opponents of ROWS (the first of OPPONENTS, in order),
// the challenger's total cannot reach GIVE_UP_BELOW any more even by winning
// every remaining round; never once every opponent is fought.
bool GivesUp(std::span<const OpponentRow> rows, int opponents, double giveUpBelow);

// The totals of ROWS, the opponents fought in order out of OPPONENTS; with
// GIVE_UP_BELOW, gaveUpAfter is where GivesUp first held.
ChallengeTotals TotalsOf(std::span<const OpponentRow> rows, int opponents,
                         std::optional<double> giveUpBelow);

}  // namespace skarmix
