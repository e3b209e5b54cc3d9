// The library's cost a call: one-round matches of two warriors that die at
// once (nearly all of it is the call), and 100-round matches of a pair of the
// benchmark hill (the rounds' cost, to set beside skarmix-hill's).
#include <benchmark/benchmark.h>

#include <string>

#include "skarmix/skarmix.h"

namespace skarmix {
namespace {

api::RunOptions Rounds(long rounds, int jobs) {
  api::RunOptions options;
  options.rounds = rounds;
  options.seed = 1;
  options.jobs = jobs;
  return options;
}

void BM_OneRoundMatchOfWarriorsThatDieAtOnce(benchmark::State& state) {
  const api::Warrior dies = api::Warrior::FromSource("dat #0\n");
  const api::RunOptions options = Rounds(1, 1);
  for (auto _ : state) benchmark::DoNotOptimize(api::Match(dies, dies, options));
}
BENCHMARK(BM_OneRoundMatchOfWarriorsThatDieAtOnce)->Unit(benchmark::kMicrosecond);

void BM_HundredRoundMatch(benchmark::State& state) {
  const std::string dir = std::string(SKARMIX_SOURCE_DIR) + "/warriors/hill/";
  const api::Warrior a = api::Warrior::FromFile(dir + "dwarf4.red");
  const api::Warrior b = api::Warrior::FromFile(dir + "imp_spiral3.red");
  const api::RunOptions options = Rounds(100, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(api::Match(a, b, options));
  state.counters["rounds/s"] = benchmark::Counter(100.0 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HundredRoundMatch)
    ->Arg(1)
    ->Arg(8)
    ->ArgName("jobs")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace skarmix
