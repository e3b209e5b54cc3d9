// Fights again the rounds of a skarmix-hill rounds log, or any part of its
// lines, as the round robin fights them (a RoundFighter, one thread), checks
// that each ends as logged, and times whole passes over them, best of the
// repetitions. Run it where the hill was run, with the same warrior files:
// the log names them as they were given.
//   round_replay LOG SEED REPETITIONS WARRIOR...
// bench/real_rounds.sh times it beside the calibration's round runner.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/state.h"
#include "hill/hill_warrior.h"
#include "hill/round_fighter.h"
#include "platform/std_console.h"
#include "settings/numeric_settings.h"

namespace {

struct LoggedRound {
  const skarmix::HillWarrior* warrior1;
  const skarmix::HillWarrior* warrior2;
  uint32_t round;
  int winner;
  int cycles;
};

std::vector<LoggedRound> ReadLog(const char* path,
                                 const std::vector<skarmix::HillWarrior>& warriors) {
  std::map<std::string, const skarmix::HillWarrior*> byFile;
  for (const skarmix::HillWarrior& warrior : warriors) byFile[warrior.File] = &warrior;
  std::vector<LoggedRound> rounds;
  std::ifstream log(path);
  for (std::string line; std::getline(log, line);) {
    const nlohmann::json round = nlohmann::json::parse(line);
    const auto find = [&](const char* key) {
      const auto found = byFile.find(round[key].get<std::string>());
      if (found == byFile.end()) throw std::runtime_error("not among the warriors: " + line);
      return found->second;
    };
    rounds.push_back({find("warrior1"), find("warrior2"), round["round"].get<uint32_t>(),
                      round["winner"].get<int>(), round["cycles"].get<int>()});
  }
  return rounds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: round_replay LOG SEED REPETITIONS WARRIOR...\n");
    return 2;
  }
  skarmix::StdConsole console;
  // The round robin's settings: its defaults, as its options give them.
  skarmix::NumericValues values{};
  for (const skarmix::NumericSetting& setting : skarmix::NumericSettings)
    values.*setting.Value = setting.HillDefault;
  values.Rounds = 1;
  skarmix::Settings settings;
  skarmix::StoreValues(values, settings);
  const std::vector<skarmix::HillWarrior> warriors =
      skarmix::AssembleWarriors({argv + 4, argv + argc}, settings, console);
  std::vector<LoggedRound> rounds;
  try {
    rounds = ReadLog(argv[1], warriors);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  const uint64_t seed = std::stoull(argv[2]);
  const int repetitions = std::stoi(argv[3]);

  skarmix::RoundFighter fighter(settings);
  double best = 1e30;
  long steps = 0;
  long differ = 0;
  for (int pass = 0; pass < repetitions; ++pass) {
    steps = 0;
    differ = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const LoggedRound& r : rounds) {
      const skarmix::RoundRecord record = fighter.Fight(*r.warrior1, *r.warrior2, seed, 0, r.round);
      steps += record.steps;
      differ += record.winner != r.winner || static_cast<int>(record.cycles) != r.cycles;
    }
    const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
    best = std::min(best, time.count());
  }
  std::printf("rounds %zu differ %ld steps %ld best %.4f s\n", rounds.size(), differ, steps, best);
  return differ == 0 ? 0 : 1;
}
