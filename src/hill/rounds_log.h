// The rounds log: one JSON line a round, enough for the two-warrior program
// to fight that round again:
//   skarmix -R 1 -L1 location1 -L2 location2 -T first warrior1 warrior2
#pragma once

#include <string>

#include "hill/hill_warrior.h"
#include "hill/results.h"

namespace skarmix {

// {"warrior1", "warrior2", "round", "location1", "location2", "first",
// "winner", "cycles"} and a line end.
std::string RoundLogLine(const HillWarrior& warrior1, const HillWarrior& warrior2,
                         const RoundRecord& record, int coreSize);

}  // namespace skarmix
