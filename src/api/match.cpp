/*
 * Runs matches, benchmarks and hills on the round robin's thread pool. Each call builds a Run,
 * which checks the options, copies the warriors' code and settles the seed, then hands it a list
 * of pairs and a sink that collects what the pool reports. Match tallies single rounds as they
 * come in, while Benchmark and HillJson keep finished pairs and leave the arithmetic to the report
 * code. A stopped run throws Stopped, so no call returns partial results.
 */
#include "skarmix/match.h"

#include <algorithm>

#include "api/internal.h"
#include "hill/challenge.h"
#include "hill/report.h"
#include "hill/results_file.h"
#include "hill/round_robin.h"
#include "platform/process.h"

namespace skarmix::api {

namespace {

// A run of the round robin's pool over WARRIORS, as skarmix-hill fights it.
class Run {
 public:
  // Holds OPTIONS by reference, so they must outlive the Run; WARRIORS are only read here, which
  // is why Match may pass a temporary list. Bad settings, too many jobs or a warrior for another
  // core size throw before any thread starts.
  Run(const std::vector<Warrior>& warriors, const RunOptions& options)
      : options_(options), values_(ValuesOf(options.settings, options.rounds)) {
    if (options.jobs > MaxJobs)
      throw SettingsError("jobs must be at most " + std::to_string(MaxJobs) + ", not " +
                          std::to_string(options.jobs));
    for (const Warrior& warrior : warriors) {
      CheckFits(warrior, options.settings);
      warriors_.push_back(warrior.impl().hill);
    }
    // Settled once, so the seed a result reports is the one its rounds were drawn from, also when
    // the clock supplied it.
    seed_ = options.seed ? *options.seed : SeedFromTimeOfDay();
  }

  // Fights PAIRS, results to SINK; throws Stopped when the stop token ended it.
  void Fight(std::vector<Pairing> pairs, ResultSink& sink) const {
    // The pool gets the values in the engine's form; the number of rounds travels in the
    // RoundRobin rather than in these settings.
    skarmix::Settings settings;
    StoreValues(values_, settings);
    settings.Rounds = 0;
    const RoundRobin roundRobin{warriors_, std::move(pairs), options_.rounds, settings, seed_};
    PoolControl control;
    // Zero, which the Python side sends for None, means every usable core.
    control.jobs = options_.jobs > 0 ? options_.jobs : UsableCores();
    const std::stop_token stop = options_.stop;
    // The token is captured by value, so the check shares the stop state without depending on this
    // Run.
    control.stop = [stop] { return stop.stop_requested(); };
    if (!FightRounds(roundRobin, sink, control)) throw Stopped();
  }

  const std::vector<HillWarrior>& warriors() const { return warriors_; }
  const NumericValues& values() const { return values_; }
  uint64_t seed() const { return seed_; }

 private:
  // skarmix-hill's limit of --jobs.
  static constexpr int MaxJobs = 4096;

  const RunOptions& options_;
  NumericValues values_;
  std::vector<HillWarrior> warriors_;
  uint64_t seed_ = 0;
};

// Adds up rounds straight into the caller's result, which must outlive the sink. Finished pairs
// are ignored because the rounds already hold all that a match reports.
class MatchSink final : public ResultSink {
 public:
  MatchSink(MatchResult& result, bool logRounds) : result_(result), logRounds_(logRounds) {}

  // Rounds arrive in groups of any size, so the counts are added to and never set.
  void RoundsFought(std::span<const RoundRecord> rounds) override {
    for (const RoundRecord& record : rounds) {
      if (record.winner == 1) ++result_.wins1;
      if (record.winner == 2) ++result_.wins2;
      if (record.winner == 0) ++result_.ties;
      if (logRounds_)
        result_.rounds.push_back(RoundResult{record.round, record.location1, record.location2,
                                             record.first, record.winner, record.cycles});
    }
  }
  void PairFinished(uint32_t, const PairResult&) override {}

 private:
  MatchResult& result_;
  bool logRounds_;
};

// The finished pairs, in their order.
class PairsSink final : public ResultSink {
 public:
  void RoundsFought(std::span<const RoundRecord>) override {}
  void PairFinished(uint32_t, const PairResult& result) override { pairs.push_back(result); }
  std::vector<PairResult> pairs;
};

}  // namespace

MatchResult Match(const Warrior& warrior1, const Warrior& warrior2, const RunOptions& options,
                  bool log_rounds) {
  const Run run({warrior1, warrior2}, options);
  MatchResult result;
  result.seed = run.seed();
  if (log_rounds) result.rounds.reserve(static_cast<size_t>(options.rounds));
  MatchSink sink(result, log_rounds);
  // The numbers index the Run's warriors, so warrior1 is the pair's first and a record's winner 1
  // means warrior1.
  run.Fight({Pairing{0, 1}}, sink);
  // With 60 wins, 30 losses and 10 ties, score1 is 3 x 60 + 10 = 190 and score2 is 3 x 30 + 10 =
  // 100.
  result.score1 = 3 * result.wins1 + result.ties;
  result.score2 = 3 * result.wins2 + result.ties;
  return result;
}

// The rows and totals are the challenge report's own computation.
BenchmarkResult Benchmark(const Warrior& warrior, const std::vector<Warrior>& opponents,
                          const RunOptions& options) {
  // The challenger goes in at index 0 and opponent i at i + 1; the tally below is taken from
  // warrior 0's side and relies on this.
  std::vector<Warrior> warriors{warrior};
  warriors.insert(warriors.end(), opponents.begin(), opponents.end());
  const Run run(warriors, options);
  PairsSink sink;
  run.Fight(ChallengePairs(static_cast<int>(warriors.size())), sink);
  std::vector<OpponentRow> rows;
  for (const PairResult& pair : sink.pairs)
    rows.push_back(
        RowOf(TallyOf(pair, 0), options.settings.cycles));  // the challenger is warrior 0
  BenchmarkResult result;
  result.seed = run.seed();
  for (size_t i = 0; i < rows.size(); ++i) {
    // Rows carry no names, so row i is matched with opponents[i] by position alone; the pairs must
    // stay in the opponents' order.
    const Warrior& opponent = opponents[i];
    const OpponentRow& row = rows[i];
    result.opponents.push_back(BenchmarkRow{opponent.file(), opponent.name(), opponent.author(),
                                            row.wins, row.losses, row.ties, row.score, row.length,
                                            row.firstLoss});
  }
  const ChallengeTotals totals = TotalsOf(rows, static_cast<int>(opponents.size()), std::nullopt);
  result.score = totals.score;
  result.wins = totals.wins;
  result.losses = totals.losses;
  result.ties = totals.ties;
  return result;
}

// The description yields the list of pairs to fight, and the report then joins the same warriors,
// values and seed with the finished pairs.
std::string HillJson(const std::vector<Warrior>& warriors, const RunOptions& options) {
  const Run run(warriors, options);
  const RunDescription description{run.warriors(), run.values(), run.seed(), false};
  const std::vector<Pairing> pairs = PairsOf(description);
  PairsSink sink;
  // Fight takes its own copy of the pairs, since their number is still needed for the report.
  run.Fight(pairs, sink);
  const HillReport report{run.warriors(), run.values(), run.seed(),
                          sink.pairs,     pairs.size(), false};
  return JsonText(report);
}

}  // namespace skarmix::api
