// What a round robin's fighting gives, and the one interface through which
// it leaves: the fighting code does not know where results go (standings,
// a rounds log, a store).
#pragma once

#include <cstdint>
#include <span>

namespace skarmix {

// Two warriors of the hill, by their index; warrior1 is the two-warrior
// program's warrior 1.
struct Pairing {
  int warrior1;
  int warrior2;
};

// One round: where both warriors stood, who moved first (1 or 2), who won
// (0 for a tie, else 1 or 2), the cycles left and the steps run.
struct RoundRecord {
  uint32_t pair;   // index into the run's pairings
  uint32_t round;  // counted from 1
  uint16_t location1;
  uint16_t location2;
  uint8_t first;
  uint8_t winner;
  int32_t cycles;
  int32_t steps;
};

struct PairResult {
  Pairing pairing;
  long wins1 = 0;
  long wins2 = 0;
  long ties = 0;
  // What the challenger's report shows beside the score: the cycles run,
  // summed over the rounds, and the first round each warrior won (0: none).
  long long cyclesRun = 0;
  long firstWin1 = 0;
  long firstWin2 = 0;
};

// Gets the results of a run. Called from one thread at a time, in a fixed
// order whatever the number of threads: the rounds of each pair in order,
// pair after pair, and a pair's result right after its last round.
class ResultSink {
 public:
  virtual ~ResultSink() = default;
  virtual void RoundsFought(std::span<const RoundRecord> rounds) = 0;
  virtual void PairFinished(uint32_t pair, const PairResult& result) = 0;
};

}  // namespace skarmix
