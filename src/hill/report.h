// The standings of a round robin as text: a ranked table for people, CSV
// and JSON for programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hill/hill_warrior.h"
#include "hill/results.h"
#include "settings/numeric_settings.h"

namespace skarmix {

struct HillReport {
  const std::vector<HillWarrior>& warriors;
  NumericValues values;  // the settings as given; Rounds is of each pair
  uint64_t seed;
  std::vector<PairResult> pairs;  // the pairs finished, in their order
  size_t pairsPlanned;
  bool partial;  // a signal stopped the run: only finished pairs count
};

std::string TableText(const HillReport& report);
// A header row, then one row a warrior, best first.
std::string CsvText(const HillReport& report);
// {"settings", "partial", "warriors" (best first), "pairs"}, keys as the
// README lists them.
std::string JsonText(const HillReport& report);

}  // namespace skarmix
