#include "hill/round_robin.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "hill/challenge.h"
#include "hill/round_fighter.h"

namespace skarmix {

namespace {

// Rounds a batch holds: small enough that the last batches end together,
// large enough that threads seldom meet at the counter or the hand-over.
constexpr long BatchRounds = 8;

// The shared state of one run: the counter of batches handed out, and the
// hand-over that passes fought batches on to the sink in batch order.
class Pool {
 public:
  Pool(const RoundRobin& roundRobin, ResultSink& sink, const PoolControl& control)
      : roundRobin_(roundRobin),
        sink_(sink),
        control_(control),
        batchesPerPair_((roundRobin.rounds + BatchRounds - 1) / BatchRounds),
        batches_(batchesPerPair_ * static_cast<long>(roundRobin.pairs.size())),
        results_(roundRobin.pairs.size()) {}

  bool Run();

 private:
  void Work();
  void Fight();
  void HandOver(long batch, std::vector<RoundRecord> records);

  const RoundRobin& roundRobin_;
  ResultSink& sink_;
  const PoolControl& control_;
  const long batchesPerPair_;
  const long batches_;

  std::atomic<long> next_{0};
  std::atomic<long> roundsDone_{0};
  std::atomic<bool> stopped_{false};
  std::atomic<bool> failed_{false};

  std::mutex mutex_;  // guards everything below
  std::condition_variable finished_;
  int working_ = 0;
  long delivered_ = 0;  // batches passed on to the sink
  std::map<long, std::vector<RoundRecord>> waiting_;
  std::vector<PairResult> results_;
  std::exception_ptr failure_;
};

void Pool::Work() {
  try {
    Fight();
  } catch (...) {
    // A sink that failed (a log that cannot be written) ends the run; the
    // calling thread rethrows it.
    std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::current_exception();
    failed_ = true;
  }
  std::lock_guard lock(mutex_);
  if (--working_ == 0) finished_.notify_all();
}

void Pool::Fight() {
  RoundFighter fighter(roundRobin_.settings);
  for (;;) {
    if (failed_) return;
    if (control_.stop()) {
      stopped_ = true;
      break;
    }
    const long batch = next_.fetch_add(1);
    if (batch >= batches_) break;
    const uint32_t pair = static_cast<uint32_t>(batch / batchesPerPair_);
    const long first = batch % batchesPerPair_ * BatchRounds + 1;
    const long last = std::min(roundRobin_.rounds, first + BatchRounds - 1);
    const Pairing pairing = roundRobin_.pairs[pair];
    const HillWarrior& warrior1 = roundRobin_.warriors[pairing.warrior1];
    const HillWarrior& warrior2 = roundRobin_.warriors[pairing.warrior2];
    std::vector<RoundRecord> records;
    records.reserve(BatchRounds);
    for (long round = first; round <= last; ++round)
      records.push_back(
          fighter.Fight(warrior1, warrior2, roundRobin_.seed, pair, static_cast<uint32_t>(round)));
    roundsDone_ += last - first + 1;
    HandOver(batch, std::move(records));
  }
}

// Batches are handed out in order, so the ones fought ahead of a slower one
// wait here only until it comes.
void Pool::HandOver(long batch, std::vector<RoundRecord> records) {
  std::lock_guard lock(mutex_);
  waiting_.emplace(batch, std::move(records));
  for (auto it = waiting_.begin(); it != waiting_.end() && it->first == delivered_;
       it = waiting_.erase(it)) {
    sink_.RoundsFought(it->second);
    for (const RoundRecord& record : it->second) {
      PairResult& result = results_[record.pair];
      result.pairing = roundRobin_.pairs[record.pair];
      if (record.winner == 1 && ++result.wins1 == 1) result.firstWin1 = record.round;
      if (record.winner == 2 && ++result.wins2 == 1) result.firstWin2 = record.round;
      if (record.winner == 0) ++result.ties;
      result.cyclesRun += CyclesRun(roundRobin_.settings.Cycles + 1, record.cycles);
    }
    ++delivered_;
    if (delivered_ % batchesPerPair_ == 0) {
      const long pair = delivered_ / batchesPerPair_ - 1;
      sink_.PairFinished(static_cast<uint32_t>(pair), results_[pair]);
    }
  }
}

bool Pool::Run() {
  const int jobs = std::max(1, control_.jobs);
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    working_ = jobs;
  }
  for (int i = 0; i < jobs; ++i) {
    try {
      threads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // The system gives no more threads: those started do the work.
      std::lock_guard lock(mutex_);
      working_ -= jobs - i;
      break;
    }
  }
  if (threads.empty()) {
    working_ = 1;
    Work();
  }
  const long all = roundRobin_.rounds * static_cast<long>(roundRobin_.pairs.size());
  // At once, then a few redraws a second.
  if (control_.progress) control_.progress(roundsDone_, all);
  {
    std::unique_lock lock(mutex_);
    while (
        !finished_.wait_for(lock, std::chrono::milliseconds(200), [&] { return working_ == 0; })) {
      lock.unlock();
      if (control_.progress) control_.progress(roundsDone_, all);
      lock.lock();
    }
  }
  for (std::thread& thread : threads) thread.join();
  if (failure_) std::rethrow_exception(failure_);
  return !stopped_ && delivered_ == batches_;
}

}  // namespace

bool FightRounds(const RoundRobin& roundRobin, ResultSink& sink, const PoolControl& control) {
  return Pool(roundRobin, sink, control).Run();
}

std::vector<Pairing> AllPairs(int warriors) {
  std::vector<Pairing> pairs;
  for (int i = 0; i < warriors; ++i)
    for (int j = i + 1; j < warriors; ++j) pairs.push_back({i, j});
  return pairs;
}

std::vector<Pairing> ChallengePairs(int warriors, int challengers) {
  std::vector<Pairing> pairs;
  for (int i = 0; i < challengers; ++i)
    for (int j = challengers; j < warriors; ++j) pairs.push_back({i, j});
  return pairs;
}

}  // namespace skarmix
