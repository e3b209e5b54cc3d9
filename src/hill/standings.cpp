/*
 * Adds each pair's result to both of its warriors, one's wins being the other's losses, then
 * scores, sorts and ranks them in that order.
 */
#include "hill/standings.h"

#include <algorithm>

namespace skarmix {

std::vector<Standing> RankWarriors(int warriors, const std::vector<PairResult>& pairs) {
  std::vector<Standing> standings(static_cast<size_t>(warriors));
  // Sorting moves the entries, so each carries its own index.
  for (int i = 0; i < warriors; ++i) standings[i].warrior = i;
  for (const PairResult& pair : pairs) {
    Standing& first = standings[pair.pairing.warrior1];
    Standing& second = standings[pair.pairing.warrior2];
    first.wins += pair.wins1;
    first.losses += pair.wins2;
    first.ties += pair.ties;
    second.wins += pair.wins2;
    second.losses += pair.wins1;
    second.ties += pair.ties;
  }
  for (Standing& s : standings) s.score = 3 * s.wins + s.ties;
  std::stable_sort(standings.begin(), standings.end(),
                   [](const Standing& a, const Standing& b) { return a.score > b.score; });
  // Needs the sorted order: a tie copies the rank just set before it, so scores 7, 4, 4, 1 skip
  // rank 3.
  for (size_t i = 0; i < standings.size(); ++i)
    standings[i].rank = i > 0 && standings[i].score == standings[i - 1].score
                            ? standings[i - 1].rank
                            : static_cast<int>(i + 1);
  return standings;
}

}  // namespace skarmix
