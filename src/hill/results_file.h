// Shard result files: JSON lines that one shard of a run writes and the merge
// reads back. The first line names the run (settings, seed, warriors) and the
// slice; each further line is one finished pair, written as it finishes, so a
// stopped shard keeps what it fought and the merge can tell it is not whole.
//
//   {"shard":{"index":2,"count":7},"run":{"settings":{...},"warriors":[...]}}
//   {"warrior1":0,"warrior2":3,"wins1":61,"wins2":12,"ties":27}
#pragma once

#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "hill/shard.h"
#include "hill/store.h"

namespace skarmix {

// A results file that cannot be written, read or merged; what() is the
// message for the user.
class ResultsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One pair's result; the warriors by their place in the run's warrior list.
struct ShardPair {
  int warrior1 = 0;
  int warrior2 = 0;
  PairCounts counts;
  friend bool operator==(const ShardPair&, const ShardPair&) = default;
};

struct ShardResults {
  std::string file;
  // What makes two shards parts of one run: "settings" (with "seed"),
  // "warriors" and whatever else decides the pairs and their results.
  nlohmann::json run;
  Shard shard;
  std::vector<ShardPair> pairs;
};

class ResultsWriter {
 public:
  // Creates PATH with the header line; throws ResultsError when it cannot.
  ResultsWriter(const std::string& path, const nlohmann::json& run, const Shard& shard);
  ~ResultsWriter();
  ResultsWriter(const ResultsWriter&) = delete;
  ResultsWriter& operator=(const ResultsWriter&) = delete;

  // Appends PAIR's line and hands it to the system. Safe from several threads.
  void Add(const ShardPair& pair);

 private:
  void WriteLine(const nlohmann::json& line);

  std::string path_;
  std::FILE* file_ = nullptr;
  std::mutex mutex_;
};

// Reads a results file whole; throws ResultsError naming the file and line of
// anything that is not a well-formed header or pair line.
ShardResults ReadResults(const std::string& path);

// Checks that SHARDS are all the slices of one run, each once and whole, where
// PAIRS lists the run's pairs in its pair order, and returns the counts of
// every pair in that order. Refuses, with a ResultsError, shards of other
// settings, seeds or warriors, of another number of slices, overlapping or
// missing slices, and a slice without all its pairs or with pairs not its own.
std::vector<PairCounts> MergeShards(const std::vector<ShardResults>& shards,
                                    const std::vector<std::pair<int, int>>& pairs);

}  // namespace skarmix
