#include "hill/rounds_log.h"

#include <nlohmann/json.hpp>

#include "hill/json_bytes.h"

namespace skarmix {

namespace {

// The two-warrior program takes a requested location of 9999 (possible
// only in a core of 10000 cells) as "random". Every address in a battle is
// relative and the core starts empty, so turning both warriors together
// round the core fights the same round; the log gives a turn that avoids
// 9999.
void AvoidRandomLocation(int& location1, int& location2, int coreSize) {
  while (location1 == RandomLocation || location2 == RandomLocation) {
    location1 = (location1 + 1) % coreSize;
    location2 = (location2 + 1) % coreSize;
  }
}

}  // namespace

std::string RoundLogLine(const HillWarrior& warrior1, const HillWarrior& warrior2,
                         const RoundRecord& record, int coreSize) {
  int location1 = record.location1;
  int location2 = record.location2;
  AvoidRandomLocation(location1, location2, coreSize);
  nlohmann::ordered_json line = {{"warrior1", JsonFromBytes(warrior1.File)},
                                 {"warrior2", JsonFromBytes(warrior2.File)},
                                 {"round", record.round},
                                 {"location1", location1},
                                 {"location2", location2},
                                 {"first", record.first},
                                 {"winner", record.winner},
                                 {"cycles", record.cycles}};
  return line.dump() + "\n";
}

}  // namespace skarmix
