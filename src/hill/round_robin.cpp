#include "hill/round_robin.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "hill/challenge.h"
#include "hill/pair_order.h"
#include "hill/round_fighter.h"

namespace skarmix {

namespace {

// Rounds a batch holds: small enough that the last batches end together,
// large enough that threads seldom meet at the counter or the hand-over.
constexpr long BatchRounds = 8;

// How often the calling thread reports progress, and polls at least.
constexpr std::chrono::milliseconds ProgressPeriod{200};
constexpr std::chrono::milliseconds PollPeriod{10};

// The calling thread's fighter, kept from run to run: a World takes longer
// to make than a short round to fight.
RoundFighter& CallingThreadFighter(const Settings& settings) {
  thread_local std::unique_ptr<RoundFighter> fighter;
  if (!fighter || !fighter->FightsWith(settings))
    fighter = std::make_unique<RoundFighter>(settings);
  return *fighter;
}

// The shared state of one run: the counter of batches handed out, and the
// hand-over that passes fought batches back to the calling thread, which
// gives them to the sink in batch order.
class Pool {
 public:
  Pool(const RoundRobin& roundRobin, ResultSink& sink, const PoolControl& control)
      : roundRobin_(roundRobin),
        sink_(sink),
        control_(control),
        batchesPerPair_((roundRobin.rounds + BatchRounds - 1) / BatchRounds),
        batches_(batchesPerPair_ * static_cast<long>(roundRobin.pairs.size())),
        all_(roundRobin.rounds * static_cast<long>(roundRobin.pairs.size())),
        results_(roundRobin.pairs.size()) {}

  bool Run();

 private:
  bool Next(long& batch);
  std::vector<RoundRecord> FightBatch(RoundFighter& fighter, long batch);
  void Work();
  void Deliver(const std::vector<RoundRecord>& records);
  void Fail();
  void RunHere();
  void DeliverAll();
  void Progress(std::chrono::steady_clock::time_point& next);

  const RoundRobin& roundRobin_;
  ResultSink& sink_;
  const PoolControl& control_;
  const long batchesPerPair_;
  const long batches_;
  const long all_;

  std::atomic<long> next_{0};
  std::atomic<long> roundsDone_{0};
  std::atomic<bool> failed_{false};

  std::mutex mutex_;  // guards everything down to failure_
  std::condition_variable handedOver_;
  int working_ = 0;
  long taken_ = 0;  // batches the calling thread has taken from waiting_
  std::map<long, std::vector<RoundRecord>> waiting_;
  std::exception_ptr failure_;

  // The calling thread's alone.
  long delivered_ = 0;
  std::vector<PairResult> results_;
};

// The next batch to fight, or false when the work is over: all handed out,
// stopped, or failed.
bool Pool::Next(long& batch) {
  if (failed_) return false;
  if (control_.stop()) return false;
  batch = next_.fetch_add(1);
  return batch < batches_;
}

std::vector<RoundRecord> Pool::FightBatch(RoundFighter& fighter, long batch) {
  const uint32_t pair = static_cast<uint32_t>(batch / batchesPerPair_);
  const long first = batch % batchesPerPair_ * BatchRounds + 1;
  const long last = std::min(roundRobin_.rounds, first + BatchRounds - 1);
  const Pairing pairing = roundRobin_.pairs[pair];
  const HillWarrior* warrior1 = &roundRobin_.warriors[pairing.warrior1];
  const HillWarrior* warrior2 = &roundRobin_.warriors[pairing.warrior2];
  const bool turned = FoughtTurned(*warrior1, *warrior2);
  if (turned) std::swap(warrior1, warrior2);
  std::vector<RoundRecord> records;
  records.reserve(BatchRounds);
  for (long round = first; round <= last; ++round) {
    const RoundRecord record =
        fighter.Fight(*warrior1, *warrior2, roundRobin_.seed, pair, static_cast<uint32_t>(round));
    records.push_back(turned ? Turned(record) : record);
  }
  roundsDone_ += last - first + 1;
  return records;
}

// Records the first failure (of a worker or of the sink): the run ends and
// the calling thread rethrows it.
void Pool::Fail() {
  std::lock_guard lock(mutex_);
  if (!failure_) failure_ = std::current_exception();
  failed_ = true;
  handedOver_.notify_all();
}

void Pool::Work() {
  try {
    RoundFighter fighter(roundRobin_.settings);
    long batch = 0;
    while (Next(batch)) {
      std::vector<RoundRecord> records = FightBatch(fighter, batch);
      std::lock_guard lock(mutex_);
      waiting_.emplace(batch, std::move(records));
      handedOver_.notify_all();
    }
  } catch (...) {
    Fail();
  }
  std::lock_guard lock(mutex_);
  --working_;
  handedOver_.notify_all();
}

// On the calling thread, without the lock.
void Pool::Deliver(const std::vector<RoundRecord>& records) {
  sink_.RoundsFought(records);
  for (const RoundRecord& record : records) {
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

void Pool::Progress(std::chrono::steady_clock::time_point& next) {
  if (control_.poll) control_.poll();
  const auto now = std::chrono::steady_clock::now();
  if (now < next) return;
  next = now + ProgressPeriod;
  if (control_.progress) control_.progress(roundsDone_, all_);
}

// One job: fought and delivered batch by batch on the calling thread.
void Pool::RunHere() {
  RoundFighter& fighter = CallingThreadFighter(roundRobin_.settings);
  auto next = std::chrono::steady_clock::now();
  Progress(next);
  long batch = 0;
  while (Next(batch)) {
    Deliver(FightBatch(fighter, batch));
    Progress(next);
  }
}

// Takes each batch from the workers as its turn comes and delivers it, until
// they are done.
void Pool::DeliverAll() {
  auto next = std::chrono::steady_clock::now();
  Progress(next);
  std::vector<std::vector<RoundRecord>> ready;
  for (;;) {
    bool done = false;
    {
      std::unique_lock lock(mutex_);
      auto readyNow = [&] { return !waiting_.empty() && waiting_.begin()->first == taken_; };
      const auto until = std::min(next, std::chrono::steady_clock::now() + PollPeriod);
      handedOver_.wait_until(lock, until, [&] { return failed_ || working_ == 0 || readyNow(); });
      if (failed_) return;
      for (; readyNow(); ++taken_) {
        ready.push_back(std::move(waiting_.begin()->second));
        waiting_.erase(waiting_.begin());
      }
      done = working_ == 0;
    }
    for (const std::vector<RoundRecord>& records : ready) Deliver(records);
    ready.clear();
    Progress(next);
    if (done) return;
  }
}

bool Pool::Run() {
  // A thread more than there are batches would only be started and joined.
  const int jobs = static_cast<int>(std::clamp<long>(control_.jobs, 1, std::max(1L, batches_)));
  std::vector<std::thread> threads;
  if (jobs > 1) {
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
  }
  // A sink or progress report that fails ends the run as a worker's failure
  // does: the workers stop at their next batch.
  try {
    if (threads.empty())
      RunHere();
    else
      DeliverAll();
  } catch (...) {
    Fail();
  }
  for (std::thread& thread : threads) thread.join();
  if (failure_) std::rethrow_exception(failure_);
  // A stop that came once every batch was handed out stopped nothing.
  return delivered_ == batches_;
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
