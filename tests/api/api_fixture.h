// Helpers for the library's tests: the warriors of the benchmark hill, and
// the built programs to compare with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "skarmix/skarmix.h"
#include "support/run_program.h"

namespace skarmix::test {

inline const std::string HillWarriors = std::string(SKARMIX_SOURCE_DIR) + "/warriors/hill/";

inline api::Warrior HillWarrior(const std::string& name, const api::Settings& settings = {}) {
  return api::Warrior::FromFile(HillWarriors + name, settings);
}

// Options without designated initialisers, which GCC warns about.
inline api::RunOptions Options(long rounds, std::optional<uint64_t> seed, int jobs = 1,
                               const api::Settings& settings = {}) {
  api::RunOptions options;
  options.rounds = rounds;
  options.seed = seed;
  options.jobs = jobs;
  options.settings = settings;
  return options;
}

inline ProgramResult RunHillProgram(const std::vector<std::string>& args) {
  RunOptions options;
  options.binary = SKARMIX_HILL_BINARY;
  return RunSkarmix(args, SKARMIX_SOURCE_DIR, options);
}

}  // namespace skarmix::test
