// Shard result files: JSON lines that one shard of a run writes and the merge
// reads back. The first line names the run (settings, seed, warriors) and the
// slice; each further line is one finished pair, written as it finishes, so a
// stopped shard keeps what it fought and the merge can tell it is not whole.
//
//   {"shard":{"index":2,"count":7},"run":{"settings":{...},"warriors":[...],...}}
//   {"warrior1":0,"warrior2":3,"wins1":61,"wins2":12,"ties":27,"cycles_run":2460311,
//    "first_win1":1,"first_win2":4}
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "hill/hill_warrior.h"
#include "hill/results.h"
#include "hill/results_error.h"
#include "hill/shard.h"
#include "settings/numeric_settings.h"

namespace skarmix {

// What decides a run's pairs and their results, and what its report shows
// of the warriors.
struct RunDescription {
  std::vector<HillWarrior> warriors;  // code left out: only its hash is kept
  NumericValues values;               // as given; Rounds is of each pair
  uint64_t seed = 0;
  // The first this many warriors are challengers, each against every other
  // warrior; 0: every pair.
  int challengers = 0;
};

// The run as a header names it: "settings" (as the JSON report has them),
// "warriors" (file, name, author, hash) and "challengers".
nlohmann::json DescribeRun(const RunDescription& run);

struct ShardResults {
  std::string file;
  nlohmann::json header;  // the "run" as written, to compare shards by
  RunDescription run;
  Shard shard;
  std::vector<PairResult> pairs;
};

// Where a results file's lines go: each line handed to the system before it
// returns; it throws when a line cannot be written.
using ResultsOutput = std::function<void(std::string_view line)>;

class ResultsWriter {
 public:
  // Writes the header line to OUT at once.
  ResultsWriter(ResultsOutput out, const RunDescription& run, const Shard& shard);

  // Writes PAIR's line.
  void Add(const PairResult& pair);

 private:
  ResultsOutput out_;
};

// Reads a results file whole; throws ResultsError naming the file and line of
// anything that is not a well-formed header or pair line.
ShardResults ReadResults(const std::string& path);

// Checks that SHARDS are all the slices of one run, each once and whole, and
// returns the results of every pair of that run in its pair order. Refuses,
// with a ResultsError, shards of other settings, seeds or warriors, of
// another number of slices, overlapping or missing slices, and a slice
// without all its pairs or with pairs not its own.
std::vector<PairResult> MergeShards(const std::vector<ShardResults>& shards);

// The pairs of a run: every pair, or each challenger against each other.
std::vector<Pairing> PairsOf(const RunDescription& run);

}  // namespace skarmix
