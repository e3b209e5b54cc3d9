#include "hill/hill_program.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <stop_token>

#include "hill/challenge_report.h"
#include "hill/hill_options.h"
#include "hill/report.h"
#include "hill/results_file.h"
#include "hill/round_robin.h"
#include "hill/rounds_log.h"
#include "hill/run_plan.h"
#include "hill/store.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/status_line.h"

namespace skarmix {

namespace {

// The rounds log could not be written; REASON says why.
struct LogFailed : std::exception {
  explicit LogFailed(std::string reason) : Reason(std::move(reason)) {}
  const char* what() const noexcept override { return Reason.c_str(); }
  std::string Reason;
};

// Where this program's results go: the finished pairs, for the standings,
// to the result store and the results file when there are, and each round to
// the rounds log when one is asked for.
class RunRecorder final : public ResultSink {
 public:
  RunRecorder(int coreSize, ResultStore* store, ResultsWriter* results)
      : coreSize_(coreSize), store_(store), results_(results) {}

  // The round robin whose rounds come next.
  void Fighting(const RoundRobin& roundRobin) { roundRobin_ = &roundRobin; }

  void OpenLog(const std::string& name) {
    log_.emplace();
    if (!log_->Create(WritePath(name))) throw LogFailed{log_->Error()};
  }
  void CloseLog() {
    if (log_ && !log_->Commit()) throw LogFailed{log_->Error()};
  }

  void RoundsFought(std::span<const RoundRecord> rounds) override {
    if (!log_) return;
    std::string text;
    for (const RoundRecord& record : rounds) {
      const Pairing& pairing = roundRobin_->pairs[record.pair];
      text += RoundLogLine(roundRobin_->warriors[pairing.warrior1],
                           roundRobin_->warriors[pairing.warrior2], record, coreSize_);
    }
    if (!log_->Write(text)) throw LogFailed{log_->Error()};
  }
  void PairFinished(uint32_t, const PairResult& result) override {
    if (store_) store_->Save(roundRobin_->warriors, result);
    if (results_) results_->Add(result);
    finished_.push_back(result);
  }

  const std::vector<PairResult>& Finished() const { return finished_; }

 private:
  const RoundRobin* roundRobin_ = nullptr;
  int coreSize_;
  ResultStore* store_;
  ResultsWriter* results_;
  std::optional<ReplacementFile> log_;
  std::vector<PairResult> finished_;
};

// "12000/60000 rounds  5400 rounds/s  0:07 left"
std::string ProgressText(long done, long all, double seconds) {
  double rate = seconds > 0 ? done / seconds : 0;
  std::string text = std::to_string(done) + "/" + std::to_string(all) + " rounds  " +
                     std::to_string(static_cast<long>(rate)) + " rounds/s";
  if (rate > 0) {
    long left = static_cast<long>((all - done) / rate + 0.5);
    std::string seconds2 = std::to_string(left % 60);
    if (seconds2.size() < 2) seconds2 = "0" + seconds2;
    text += "  " + std::to_string(left / 60) + ":" + seconds2 + " left";
  }
  return text;
}

template <class Report>
void PrintReport(HillConsole& console, const std::string& format, const Report& report) {
  if (format == "csv") {
    // CSV has no place for the seed that a run is repeated with.
    console.Err("Seed: " + std::to_string(report.seed) + "\n");
    console.Out(CsvText(report));
  } else {
    console.Out(format == "json" ? JsonText(report) : TableText(report));
  }
}

// The report of the finished PAIRS of the run: a ranked hill, or the
// challengers' side.
void PrintRun(HillConsole& console, const std::string& format, const RunDescription& run,
              std::vector<PairResult> pairs, size_t planned, bool partial,
              std::optional<double> giveUpBelow) {
  if (run.challengers > 0)
    PrintReport(console, format,
                ChallengeReport{run.warriors, run.challengers, run.values, run.seed,
                                std::move(pairs), planned, partial, giveUpBelow});
  else
    PrintReport(console, format,
                HillReport{run.warriors, run.values, run.seed, std::move(pairs), planned, partial});
}

int Run(HillConsole& console, const HillOptions& options) {
  Settings settings;
  NumericValues values = options.values;
  values.Rounds = 1;  // a round robin counts its rounds itself
  StoreValues(values, settings);
  std::vector<std::string> files = options.challengers;
  files.insert(files.end(), options.warriors.begin(), options.warriors.end());
  const std::vector<HillWarrior> warriors = AssembleWarriors(files, settings, console);

  const uint64_t seed = options.seed ? *options.seed : SeedFromTimeOfDay();
  const RunDescription description{warriors, options.values, seed,
                                   static_cast<int>(options.challengers.size())};
  try {
    // The store first: one that cannot be used stops the run before any
    // file is written.
    std::optional<ResultStore> store;
    if (!options.db.empty()) store.emplace(options.db, DescribeRun(description)["settings"].dump());
    const Shard shard = options.shard.value_or(Shard{});
    RunPlan plan = PlanRun(PairsOf(description), shard, store ? &*store : nullptr, warriors);
    // A shard's lines go to standard output unless a file is named.
    std::optional<ResultsFile> file;
    std::optional<ResultsWriter> results;
    if (!options.results.empty()) {
      file.emplace(WritePath(options.results), options.results);
      results.emplace([&file](std::string_view line) { file->Write(line); }, description, shard);
    } else if (options.shard) {
      results.emplace([&console](std::string_view line) { console.Out(line); }, description, shard);
    }
    if (results)
      for (const PairResult& held : plan.held) results->Add(held);

    RunRecorder recorder(settings.CoreSize(), store ? &*store : nullptr,
                         results ? &*results : nullptr);
    if (!options.roundsLog.empty()) recorder.OpenLog(options.roundsLog);

    // The pool knows no signals: the calling thread, when it polls, turns
    // one into the run's stop.
    CatchStopSignals();
    std::stop_source stopSource;
    StatusLine status;
    const auto start = std::chrono::steady_clock::now();
    const long all = options.values.Rounds * static_cast<long>(plan.toFight.size());
    long doneBefore = 0;  // in the steps fought before
    PoolControl control;
    control.jobs = options.jobs > 0 ? options.jobs : UsableCores();
    control.stop = [stop = stopSource.get_token()] { return stop.stop_requested(); };
    control.poll = [&stopSource] {
      if (PendingStopSignal() != 0) stopSource.request_stop();
    };
    if (status.Shown())
      control.progress = [&](long done, long) {
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        status.Show(ProgressText(doneBefore + done, all, elapsed.count()));
      };
    auto fight = [&](const std::vector<Pairing>& pairs) {
      if (pairs.empty()) return true;
      RoundRobin roundRobin{warriors, pairs, options.values.Rounds, settings, seed};
      recorder.Fighting(roundRobin);
      const bool whole = FightRounds(roundRobin, recorder, control);
      doneBefore += options.values.Rounds * static_cast<long>(pairs.size());
      return whole;
    };
    bool complete = FightPlan(plan, description, options.giveUpBelow, fight, recorder.Finished());
    status.Erase();
    recorder.CloseLog();

    // A shard's standings would rank a part of the hill: its results go to
    // the merge instead.
    if (options.shard) return 0;
    PrintRun(console, options.format, description, SliceResults(plan, recorder.Finished()),
             plan.slice.size(), !complete, options.giveUpBelow);
  } catch (const LogFailed& failed) {
    console.Err("Can't write the rounds log " + options.roundsLog + ": " + failed.Reason + "\n");
    return 1;
  }
  return 0;
}

// skarmix-hill merge: the standings of every shard's results, as one run
// of the whole hill would print them.
int Merge(HillConsole& console, const MergeOptions& options) {
  std::vector<ShardResults> shards;
  for (const std::string& file : options.files) shards.push_back(ReadResults(file));
  std::vector<PairResult> pairs = MergeShards(shards);
  const size_t planned = pairs.size();
  PrintRun(console, options.format, shards.front().run, std::move(pairs), planned, false,
           std::nullopt);
  return 0;
}

// The help or the version: exit code 0 once written.
int PrintText(HillConsole& console, const std::string& text) {
  try {
    console.Out(text);
  } catch (const OutputFailed&) {
    return 1;
  }
  return 0;
}

}  // namespace

int RunHill(HillConsole& console, const std::vector<std::string>& args,
            const std::string& programName) {
  const bool merge = !args.empty() && args.front() == "merge";
  try {
    if (merge) return Merge(console, ReadMergeOptions({args.begin() + 1, args.end()}));
    return Run(console, ReadHillOptions(args));
  } catch (const HillHelpWanted&) {
    return PrintText(console, merge ? MergeHelp(programName) : HillHelp(programName));
  } catch (const HillVersionWanted&) {
    return PrintText(console, HillVersion(programName));
  } catch (const ResultsError& error) {
    console.Err(std::string(error.what()) + "\n");
    return 1;
  } catch (const HillOptionError& error) {
    console.Err(error.Message + "\nRun with --help for more information.\n");
    return 1;
  } catch (const ProgramExit& exit) {
    return exit.Code;
  } catch (const OutputFailed& failed) {
    // A reader that went away would read no message either.
    if (failed.Error != EPIPE)
      console.Err(std::string("Can't write the standings to standard output: ") +
                  std::strerror(failed.Error) + "\n");
    return 1;
  }
}

}  // namespace skarmix
