// Many rounds of warriors against each other, as skarmix-hill fights them:
// the same per-round draw, so the same results for the same seed, whatever
// the number of threads.
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "skarmix/settings.h"
#include "skarmix/warrior.h"

namespace skarmix::api {

// One round, as a line of skarmix-hill's rounds log gives it.
struct RoundResult {
  long round = 0;  // from 1
  int location1 = 0;
  int location2 = 0;
  int first = 1;    // the warrior that moved first, 1 or 2
  int winner = 0;   // 0 for a tie
  long cycles = 0;  // cycles left when the round ended
  friend bool operator==(const RoundResult&, const RoundResult&) = default;
};

struct RunOptions {
  long rounds = 100;             // of each pair, 1 - 100000
  std::optional<uint64_t> seed;  // none: drawn from the clock, and returned
  // The warriors must have been assembled for this core_size (else
  // SettingsError); the other settings may differ from their assembly's.
  Settings settings;
  int jobs = 1;  // threads within the call; 0 or less: every usable core
  // Asked before each batch of rounds: once stopped, the call fights no
  // more and throws Stopped.
  std::stop_token stop;
};

// A call ended by its stop token.
class Stopped : public std::runtime_error {
 public:
  Stopped() : std::runtime_error("stopped") {}
};

struct MatchResult {
  long wins1 = 0;
  long wins2 = 0;
  long ties = 0;
  long score1 = 0;  // 3 x wins + ties
  long score2 = 0;
  uint64_t seed = 0;
  std::vector<RoundResult> rounds;  // with log_rounds only, in order
};

// WARRIOR1 (skarmix-hill's first of the pair) against WARRIOR2.
MatchResult Match(const Warrior& warrior1, const Warrior& warrior2, const RunOptions& options,
                  bool log_rounds = false);

// A challenger's results against one opponent.
struct BenchmarkRow {
  std::string file, name, author;  // the opponent's
  long wins = 0, losses = 0, ties = 0;
  double score = 0;                // (3 wins + ties) x 100 / rounds
  double length = 0;               // mean cycles a round ran, in % of the cycle limit
  std::optional<long> first_loss;  // round (from 1) first lost
};

struct BenchmarkResult {
  std::vector<BenchmarkRow> opponents;  // in the order given
  double score = 0;                     // mean of the rows' scores
  long wins = 0, losses = 0, ties = 0;  // summed
  uint64_t seed = 0;
};

// WARRIOR against each of OPPONENTS, as skarmix-hill --challenge fights it.
BenchmarkResult Benchmark(const Warrior& warrior, const std::vector<Warrior>& opponents,
                          const RunOptions& options);

// Every pair of WARRIORS: the document `skarmix-hill --format json` prints
// for them, byte for byte.
std::string HillJson(const std::vector<Warrior>& warriors, const RunOptions& options);

}  // namespace skarmix::api
