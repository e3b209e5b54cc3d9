// The rounds of many pairs over a pool of threads. Each thread has its own
// RoundFighter; rounds are handed out in small batches from one shared
// counter, so that a few long pairs do not leave threads idle at the end.
// The step takes no lock: threads share only the counter and, once a batch
// is fought, the hand-over of its results.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/state.h"
#include "hill/hill_warrior.h"
#include "hill/results.h"

namespace skarmix {

struct RoundRobin {
  const std::vector<HillWarrior>& warriors;
  std::vector<Pairing> pairs;
  long rounds;        // of each pair
  Settings settings;  // as the warriors were assembled
  uint64_t seed;
};

struct PoolControl {
  int jobs = 1;
  // Asked before each batch is handed out: true stops handing out work.
  std::function<bool()> stop = [] { return false; };
  // Called now and then from the calling thread with the rounds fought.
  std::function<void(long done, long all)> progress = nullptr;
};

// Every pair of ROUND_ROBIN (all pairs against each other: AllPairs) in the
// order given. Results go to SINK in a fixed order (see ResultSink). Returns
// false when CONTROL.stop ended the run early; SINK then has every pair
// finished, and only those.
bool FightRounds(const RoundRobin& roundRobin, ResultSink& sink, const PoolControl& control);

// Each warrior against each later one: (0,1), (0,2), ... (1,2), ...
std::vector<Pairing> AllPairs(int warriors);
// Each of the first CHALLENGERS of WARRIORS against each of the others
// (never against each other), challenger by challenger.
std::vector<Pairing> ChallengePairs(int warriors, int challengers = 1);

}  // namespace skarmix
