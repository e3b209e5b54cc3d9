// The order a pair is fought and kept in: the warrior of the lower code hash
// as warrior 1 (the command line's order for equal hashes), so that a pair's
// rounds depend on its two warriors alone, never on their names or on where
// they stand on the command line. Results are turned back to the command
// line's order before anyone sees them.
#pragma once

#include "hill/hill_warrior.h"
#include "hill/results.h"

namespace skarmix {

// WARRIOR1 and WARRIOR2 (in the command line's order) fight the other way round.
inline bool FoughtTurned(const HillWarrior& warrior1, const HillWarrior& warrior2) {
  return warrior2.Hash < warrior1.Hash;
}

// The same round or result seen from the other warrior's side.
RoundRecord Turned(RoundRecord record);
PairResult Turned(PairResult result);

}  // namespace skarmix
