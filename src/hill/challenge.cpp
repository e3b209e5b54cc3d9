/*
 * Turns round outcomes or finished pairs into a challenger's scores. AddRound or TallyOf fills a
 * tally, RowOf reduces it to an OpponentRow, and TotalsOf sums the rows and replays GivesUp over
 * them. No state is kept between calls.
 */
#include "hill/challenge.h"

namespace skarmix {

void ChallengeTally::AddRound(long round, int outcome, long cycles) {
  if (outcome == 1) ++wins;
  if (outcome == 2) {
    ++losses;
    if (firstLoss == 0) firstLoss = round;
  }
  if (outcome == 0) ++ties;
  cyclesRun += cycles;
}

ChallengeTally TallyOf(const PairResult& pair, int challenger) {
  const bool first = pair.pairing.warrior1 == challenger;
  ChallengeTally tally;
  tally.wins = first ? pair.wins1 : pair.wins2;
  tally.losses = first ? pair.wins2 : pair.wins1;
  tally.ties = pair.ties;
  tally.cyclesRun = pair.cyclesRun;
  // The challenger's first loss is the other warrior's first win.
  tally.firstLoss = first ? pair.firstWin2 : pair.firstWin1;
  return tally;
}

long CyclesRun(long cycleLimit, long cyclesLeft) {
  return cycleLimit - cyclesLeft;
}

OpponentRow RowOf(const ChallengeTally& tally, long cycleLimit) {
  OpponentRow row;
  row.wins = tally.wins;
  row.losses = tally.losses;
  row.ties = tally.ties;
  const long rounds = tally.wins + tally.losses + tally.ties;
  // Without rounds, score and length stay 0 instead of dividing by zero.
  if (rounds > 0) {
    // 2 wins, 1 loss and 1 tie give (6 + 1) x 100 / 4 = 175.
    row.score = static_cast<double>(3 * tally.wins + tally.ties) * 100 / rounds;
    row.length =
        static_cast<double>(tally.cyclesRun) * 100 / (static_cast<double>(rounds) * cycleLimit);
  }
  if (tally.firstLoss > 0) row.firstLoss = tally.firstLoss;
  return row;
}

bool GivesUp(std::span<const OpponentRow> rows, int opponents, double giveUpBelow) {
  const int left = opponents - static_cast<int>(rows.size());
  if (left <= 0) return false;
  // With 4 opponents and one row of score 0, best is 900, a mean of 225: a limit of 230 is out of
  // reach.
  double best = BestScore * left;
  for (const OpponentRow& row : rows) best += row.score;
  return best / opponents < giveUpBelow;
}

ChallengeTotals TotalsOf(std::span<const OpponentRow> rows, int opponents,
                         std::optional<double> giveUpBelow) {
  ChallengeTotals totals;
  for (const OpponentRow& row : rows) {
    totals.score += row.score;
    totals.wins += row.wins;
    totals.losses += row.losses;
    totals.ties += row.ties;
  }
  // A mean over the opponents fought, whereas GivesUp divides by all of them.
  if (!rows.empty()) totals.score /= static_cast<double>(rows.size());
  if (giveUpBelow)
    for (size_t fought = 1; fought <= rows.size() && !totals.gaveUpAfter; ++fought)
      if (GivesUp(rows.first(fought), opponents, *giveUpBelow))
        totals.gaveUpAfter = static_cast<int>(fought);
  return totals;
}

}  // namespace skarmix
