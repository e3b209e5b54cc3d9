// The report of a challenge, from the challengers' side: a row per opponent
// in the order named, the totals, and with several challengers their scores
// side by side with the difference from the first. A table for people, CSV
// and JSON for programs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hill/hill_warrior.h"
#include "hill/results.h"
#include "settings/numeric_settings.h"

namespace skarmix {

struct ChallengeReport {
  const std::vector<HillWarrior>& warriors;  // the challengers first, then the opponents
  int challengers;
  NumericValues values;  // the settings as given; Rounds is of each pair
  uint64_t seed;
  std::vector<PairResult> pairs;  // the pairs finished
  size_t pairsPlanned;
  bool partial;  // a signal stopped the run: only finished pairs count
  std::optional<double> giveUpBelow;
};

std::string TableText(const ChallengeReport& report);
// A header row, then per challenger a row per opponent fought and its total.
std::string CsvText(const ChallengeReport& report);
// {"settings", "partial", "challengers"}, keys as the README lists them.
std::string JsonText(const ChallengeReport& report);

}  // namespace skarmix
