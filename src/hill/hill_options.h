// The round robin's command line, read with CLI11.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "hill/shard.h"
#include "settings/numeric_settings.h"

namespace skarmix {

struct HillOptions {
  NumericValues values;  // Rounds is the rounds of each pair
  std::vector<std::string> warriors;
  // Each against every warrior, seen from its side; none: every pair of the
  // warriors, ranked.
  std::vector<std::string> challengers;
  // A challenger stops once its total can no longer reach this score.
  std::optional<double> giveUpBelow;
  std::string format = "table";  // or "csv" or "json"
  std::optional<uint64_t> seed;
  std::string roundsLog;  // empty: no log
  int jobs = 0;           // 0: as many as there are usable cores
  std::string db;         // the result store; empty: none
  // Only this slice of the pairs, its results as JSON lines instead of the
  // standings; none: every pair, standings out.
  std::optional<Shard> shard;
  std::string results;  // where the JSON lines go; empty: a shard's to standard output
};

// skarmix-hill merge [--format F] FILE...
struct MergeOptions {
  std::string format = "table";
  std::vector<std::string> files;  // the shards' results files
};

// The help text, as --help prints it.
std::string HillHelp(const std::string& programName);

// Reads ARGS (without the program name). Throws HillOptionError for a
// mistake, HillHelpWanted for --help and HillVersionWanted for --version.
HillOptions ReadHillOptions(const std::vector<std::string>& args);

// The same for the merge, ARGS without "merge".
std::string MergeHelp(const std::string& programName);
MergeOptions ReadMergeOptions(const std::vector<std::string>& args);

struct HillOptionError : std::exception {
  explicit HillOptionError(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};
struct HillHelpWanted : std::exception {
  const char* what() const noexcept override { return "help wanted"; }
};
struct HillVersionWanted : std::exception {
  const char* what() const noexcept override { return "version wanted"; }
};

// What --version prints: "skarmix-hill (Skarmix 88) 1.00".
std::string HillVersion(const std::string& programName);

}  // namespace skarmix
