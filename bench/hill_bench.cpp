// Rounds and steps a second of the round robin: one pair like
// engine_bench's DwarfVersusImp (its console loop is the rate to compare
// one thread with), and the whole benchmark hill of warriors/hill, 100
// rounds a pair, default settings. The argument is the number of threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hill/hill_warrior.h"
#include "hill/round_robin.h"
#include "support/null_console.h"

namespace skarmix {
namespace {

const std::string HillDir = std::string(SKARMIX_SOURCE_DIR) + "/warriors/hill";

// Counts what the pool hands over, on the calling thread.
class Counter final : public ResultSink {
 public:
  void RoundsFought(std::span<const RoundRecord> rounds) override {
    for (const RoundRecord& record : rounds) steps += record.steps;
    this->rounds += static_cast<int64_t>(rounds.size());
  }
  void PairFinished(uint32_t, const PairResult&) override {}

  int64_t rounds = 0;
  int64_t steps = 0;
};

std::vector<std::string> BenchmarkHill() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(HillDir))
    if (entry.path().extension() == ".red") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

void Fight(benchmark::State& state, const std::vector<std::string>& files, long rounds) {
  test::NullConsole console;
  const std::vector<HillWarrior> warriors = AssembleWarriors(files, Settings{}, console);
  RoundRobin roundRobin{warriors, AllPairs(static_cast<int>(warriors.size())), rounds,
                        Settings{}, 1};
  PoolControl control;
  control.jobs = static_cast<int>(state.range(0));
  Counter counter;
  for (auto _ : state) {
    ++roundRobin.seed;  // other placements each time
    FightRounds(roundRobin, counter, control);
  }
  state.counters["rounds/s"] =
      benchmark::Counter(static_cast<double>(counter.rounds), benchmark::Counter::kIsRate);
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(counter.steps), benchmark::Counter::kIsRate);
}

void DwarfVersusImp(benchmark::State& state) {
  Fight(state, {HillDir + "/dwarf4.red", HillDir + "/imp.red"}, 2000);
}

void WholeHill(benchmark::State& state) {
  Fight(state, BenchmarkHill(), 100);
}

BENCHMARK(DwarfVersusImp)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WholeHill)->Arg(1)->Arg(8)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace skarmix
