// Scores and ranks: three points a win, one a tie.
#pragma once

#include <vector>

#include "hill/results.h"

namespace skarmix {

struct Standing {
  int warrior;  // index into the hill's warriors
  long wins = 0;
  long losses = 0;
  long ties = 0;
  long score = 0;
  int rank = 0;  // equal scores share a rank: 1, 2, 2, 4
};

// The standings of WARRIORS warriors from the results of PAIRS, best
// first; warriors of equal score keep their order on the command line.
std::vector<Standing> RankWarriors(int warriors, const std::vector<PairResult>& pairs);

}  // namespace skarmix
