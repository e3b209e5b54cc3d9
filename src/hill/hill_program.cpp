#include "hill/hill_program.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <stop_token>

#include "hill/challenge_report.h"
#include "hill/hill_options.h"
#include "hill/output_file.h"
#include "hill/output_target.h"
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

  // A file is replaced only once the log is whole; a stream is written as
  // the rounds come.
  void OpenLog(const OutputTarget& target) {
    if (target.stream) {
      stream_.emplace(target);
      return;
    }
    log_.emplace();
    if (!log_->Create(target.path)) throw LogFailed{log_->Error()};
  }
  void CloseLog() {
    if (log_ && !log_->Commit()) throw LogFailed{log_->Error()};
  }

  void RoundsFought(std::span<const RoundRecord> rounds) override {
    if (!log_ && !stream_) return;
    std::string text;
    for (const RoundRecord& record : rounds) {
      const Pairing& pairing = roundRobin_->pairs[record.pair];
      text += RoundLogLine(roundRobin_->warriors[pairing.warrior1],
                           roundRobin_->warriors[pairing.warrior2], record, coreSize_);
    }
    if (stream_) stream_->Write(text);
    if (log_ && !log_->Write(text)) throw LogFailed{log_->Error()};
  }
  void PairFinished(uint32_t, const PairResult& result) override {
    if (store_) {
      std::lock_guard lock(storeMutex_);
      store_->Save(roundRobin_->warriors, result);
    }
    if (results_) results_->Add(result);
    finished_.push_back(result);
  }
  // Now and then from the calling thread: a group of results waiting too long
  // for the next pair to finish is committed.
  void CommitDue() {
    if (!store_) return;
    std::lock_guard lock(storeMutex_);
    store_->CommitDue();
  }

  const std::vector<PairResult>& Finished() const { return finished_; }

 private:
  const RoundRobin* roundRobin_ = nullptr;
  int coreSize_;
  ResultStore* store_;
  std::mutex storeMutex_;  // the pool's threads and the calling one share the store
  ResultsWriter* results_;
  std::optional<ReplacementFile> log_;
  std::optional<OutputFile> stream_;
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

// What is written where, checked before anything is: what may not be
// replaced and outputs that would destroy an input or each other are refused.
struct Outputs {
  std::optional<OutputTarget> results;
  std::optional<OutputTarget> roundsLog;
};
Outputs FindOutputs(const HillOptions& options, const std::vector<HillWarrior>& warriors) {
  Outputs outputs;
  std::vector<std::pair<const OutputTarget*, std::string>> named;
  if (!options.results.empty()) {
    outputs.results =
        FindOutputTarget(options.results, "Can't write the results to " + options.results);
    named.emplace_back(&*outputs.results, "the results file");
  }
  if (!options.roundsLog.empty()) {
    outputs.roundsLog =
        FindOutputTarget(options.roundsLog, "Can't write the rounds log " + options.roundsLog);
    named.emplace_back(&*outputs.roundsLog, "the rounds log");
  }
  CheckOutputsApart(options.db, warriors, named);
  return outputs;
}

// Commits the store's last results; a stop that ended the wait for its lock
// loses them, and the user is told how many.
void CommitLast(HillConsole& console, ResultStore& store) {
  const size_t waiting = store.Uncommitted();
  if (!store.Commit())
    console.Err("Stopped while another run held the result store: " + std::to_string(waiting) +
                (waiting == 1 ? " finished pair was" : " finished pairs were") + " not stored.\n");
}

// A shard's results line to standard output. A reader that went away
// ends the run as it would end one that prints standings.
void ShardLine(HillConsole& console, std::string_view line) {
  try {
    console.Out(line);
  } catch (const OutputFailed& failed) {
    if (failed.Error == EPIPE) throw;
    throw ResultsError(std::string("Can't write the results to standard output: ") +
                       std::strerror(failed.Error) + ".");
  }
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
    const Outputs outputs = FindOutputs(options, warriors);
    // From here a stop signal is the run's to act on: the store's wait for
    // another run's lock ends on it too.
    CatchStopSignals();
    auto stopped = [] { return PendingStopSignal() != 0; };
    // The store first: one that cannot be used stops the run before any
    // file is written.
    std::optional<ResultStore> store;
    if (!options.db.empty()) {
      StoreWait wait{stopped, [&console, &options] {
                       console.Err("Waiting for another run to let go of the result store " +
                                   options.db + " (Ctrl-C stops)...\n");
                     }};
      store.emplace(options.db, DescribeRun(description)["settings"].dump(), options.values.Rounds,
                    wait);
    }
    const Shard shard = options.shard.value_or(Shard{});
    RunPlan plan = PlanRun(PairsOf(description), shard, store ? &*store : nullptr, warriors);
    // A shard's lines go to standard output unless a file is named.
    std::optional<OutputFile> file;
    std::optional<ResultsWriter> results;
    if (outputs.results) {
      file.emplace(*outputs.results);
      results.emplace([&file](std::string_view line) { file->Write(line); }, description, shard);
    } else if (options.shard) {
      results.emplace([&console](std::string_view line) { ShardLine(console, line); }, description,
                      shard);
    }
    if (results)
      for (const PairResult& held : plan.held) results->Add(held);

    RunRecorder recorder(settings.CoreSize(), store ? &*store : nullptr,
                         results ? &*results : nullptr);
    if (outputs.roundsLog) recorder.OpenLog(*outputs.roundsLog);

    // The pool knows no signals (caught above, for the store's wait too):
    // the calling thread, when it polls, turns one into the run's stop.
    std::stop_source stopSource;
    // A signal that came while the store waited stops the run before a batch.
    if (stopped()) stopSource.request_stop();
    StatusLine status;
    const auto start = std::chrono::steady_clock::now();
    const long all = options.values.Rounds * static_cast<long>(plan.toFight.size());
    long doneBefore = 0;  // in the steps fought before
    PoolControl control;
    control.jobs = options.jobs > 0 ? options.jobs : UsableCores();
    control.stop = [stop = stopSource.get_token()] { return stop.stop_requested(); };
    control.poll = [&stopSource, &stopped] {
      if (stopped()) stopSource.request_stop();
    };
    control.progress = [&](long done, long) {
      recorder.CommitDue();
      if (!status.Shown()) return;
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
    if (store) CommitLast(console, *store);
    recorder.CloseLog();

    // A shard's standings would rank a part of the hill: its results go to
    // the merge instead.
    if (options.shard) return 0;
    PrintRun(console, options.format, description, SliceResults(plan, recorder.Finished()),
             plan.slice.size(), !complete, options.giveUpBelow);
  } catch (const LogFailed& failed) {
    console.Err("Can't write the rounds log " + options.roundsLog + ": " + failed.Reason + ".\n");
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
int PrintText(HillConsole& console, const std::string& text, const std::string& what) {
  try {
    console.Out(text);
  } catch (const OutputFailed& failed) {
    if (failed.Error != EPIPE)
      console.Err("Can't write " + what + " to standard output: " + std::strerror(failed.Error) +
                  "\n");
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
    return PrintText(console, merge ? MergeHelp(programName) : HillHelp(programName), "the help");
  } catch (const HillVersionWanted&) {
    return PrintText(console, HillVersion(programName), "the version");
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
