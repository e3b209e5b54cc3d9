// The rounds of many pairs over a pool of threads. Each thread has its own
// RoundFighter; rounds are handed out in small batches from one shared
// counter, so that a few long pairs do not leave threads idle at the end.
// The step takes no lock: threads share only the counter and, once a batch
// is fought, the hand-over of its results. The calling thread passes the
// results on; nothing here touches signals or the console.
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
  // Asked before each batch is handed out, from any thread at once: true
  // stops handing out work. A run's stop is its own: it must answer false
  // again for another run (a std::stop_token's, say).
  std::function<bool()> stop = [] { return false; };
  // Called now and then from the calling thread with the rounds fought.
  std::function<void(long done, long all)> progress = nullptr;
  // Called from the calling thread after each batch it delivers, and at
  // least every 10 ms: where a program turns a signal into the stop.
  std::function<void()> poll = nullptr;
};

// Every pair of ROUND_ROBIN (all pairs against each other: AllPairs) in the
// order given. Results go to SINK on the calling thread, in a fixed order
// (see ResultSink), with no lock held, each pair in the order given whichever
// way it was fought (see FoughtTurned). Returns false when CONTROL.stop left a
// pair unfinished; SINK then has every pair finished, and only those. One job
// fights on the calling thread.
bool FightRounds(const RoundRobin& roundRobin, ResultSink& sink, const PoolControl& control);

// Each warrior against each later one: (0,1), (0,2), ... (1,2), ...
std::vector<Pairing> AllPairs(int warriors);
// Each of the first CHALLENGERS of WARRIORS against each of the others
// (never against each other), challenger by challenger.
std::vector<Pairing> ChallengePairs(int warriors, int challengers = 1);

}  // namespace skarmix
