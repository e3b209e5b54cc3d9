// The pool of threads and the per-round draw: results that do not depend on
// the number of threads or on the other warriors, and a stop that keeps
// only finished pairs.
#include "hill/round_robin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "hill/hill_warrior.h"
#include "support/capture_console.h"

namespace skarmix {
namespace {

// Runs FightRounds on small hills and compares what reaches the sink. Hill assembles warriors from
// source files, Fight plays a list of pairings to the end into a RecordingSink, and the tests then
// compare two such sinks index by index. Tests that need a stop or a look at the threads set up
// their own PoolControl instead. Comparing by index relies on rounds and pairs arriving in order,
// whatever thread fought them. The sink has no lock, so FightRounds has to make its calls one at a
// time.
class RecordingSink final : public ResultSink {
 public:
  void RoundsFought(std::span<const RoundRecord> rounds) override {
    records.insert(records.end(), rounds.begin(), rounds.end());
  }
  void PairFinished(uint32_t pair, const PairResult& result) override {
    finished.push_back(pair);
    results.push_back(result);
  }

  std::vector<RoundRecord> records;
  std::vector<uint32_t> finished;
  std::vector<PairResult> results;
};

// The pair index is left out on purpose, so that one pairing can be compared between two lists
// where it stands at different places.
bool SameRound(const RoundRecord& a, const RoundRecord& b) {
  return a.round == b.round && a.location1 == b.location1 && a.location2 == b.location2 &&
         a.first == b.first && a.winner == b.winner && a.cycles == b.cycles && a.steps == b.steps;
}

// Pairings name warriors by their index in this result, which follows the order of the names
// given.
std::vector<HillWarrior> Hill(const std::vector<std::string>& names, const Settings& settings) {
  std::vector<std::string> files;
  for (const std::string& name : names)
    files.push_back(std::string(SKARMIX_SOURCE_DIR) + "/warriors/hill/" + name);
  test::CaptureConsole console;
  return AssembleWarriors(files, settings, console);
}

RecordingSink Fight(const std::vector<HillWarrior>& warriors, std::vector<Pairing> pairs,
                    long rounds, int jobs, uint64_t seed = 11) {
  RecordingSink sink;
  // The rounds are fought with default settings, so callers pass Settings{} to Hill as well.
  RoundRobin roundRobin{warriors, std::move(pairs), rounds, Settings{}, seed};
  PoolControl control;
  control.jobs = jobs;
  // No stop is set here, so anything but a complete run is an error.
  EXPECT_TRUE(FightRounds(roundRobin, sink, control));
  return sink;
}

TEST(RoundRobin, ResultsAreTheSameForAnyNumberOfThreads) {
  const std::vector<HillWarrior> warriors =
      Hill({"dwarf4.red", "imp_spiral3.red", "cmp_scanner.red", "replicator.red"}, Settings{});
  // 19 rounds: batches that do not divide a pair evenly.
  constexpr long Rounds = 19;
  RecordingSink one = Fight(warriors, AllPairs(4), Rounds, 1);
  // Four warriors make 6 pairs, so 6 x 19 = 114 records.
  ASSERT_EQ(one.records.size(), 6u * Rounds);
  for (size_t i = 0; i < one.records.size(); ++i) {
    // Pairs count from 0 and rounds from 1: record 20 is pair 20 / 19 = 1, round 20 % 19 + 1 = 2.
    EXPECT_EQ(one.records[i].pair, i / Rounds);
    EXPECT_EQ(one.records[i].round, i % Rounds + 1);
  }
  for (int jobs : {2, 8}) {
    RecordingSink many = Fight(warriors, AllPairs(4), Rounds, jobs);
    ASSERT_EQ(many.records.size(), one.records.size()) << jobs;
    for (size_t i = 0; i < one.records.size(); ++i)
      EXPECT_TRUE(SameRound(one.records[i], many.records[i])) << jobs << " round " << i;
    // With several threads a later pair may be done first, yet pairs must still be reported in
    // order.
    EXPECT_EQ(many.finished, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  }
  // Another seed places the rounds elsewhere.
  RecordingSink other = Fight(warriors, AllPairs(4), Rounds, 8, 12);
  int same = 0;
  for (size_t i = 0; i < one.records.size(); ++i)
    same += one.records[i].location1 == other.records[i].location1;
  // A few places may agree by chance among the 114 rounds, so the test asks for few matches and
  // not for none.
  EXPECT_LT(same, 5);
}

TEST(RoundRobin, APairsRoundsDoNotDependOnTheOtherWarriors) {
  const std::vector<HillWarrior> two = Hill({"dwarf5.red", "jmz_scanner.red"}, Settings{});
  const std::vector<HillWarrior> three =
      Hill({"dwarf5.red", "core_clear.red", "jmz_scanner.red"}, Settings{});
  RecordingSink alone = Fight(two, AllPairs(2), 30, 3);
  // In the hill of three, dwarf5 against jmz_scanner is the second pair.
  RecordingSink among = Fight(three, AllPairs(3), 30, 5);
  ASSERT_EQ(among.records.size(), 90u);
  // The pairs of three warriors are 01, 02 and 12, so pair 1 fills records 30 to 59. The two runs
  // also differ in their number of threads.
  for (size_t i = 0; i < alone.records.size(); ++i)
    EXPECT_TRUE(SameRound(alone.records[i], among.records[30 + i])) << i;
  EXPECT_EQ(alone.results[0].wins1, among.results[1].wins1);
  EXPECT_EQ(alone.results[0].wins2, among.results[1].wins2);
  EXPECT_EQ(alone.results[0].ties, among.results[1].ties);
}

TEST(RoundRobin, AStopKeepsOnlyTheFinishedPairs) {
  const std::vector<HillWarrior> warriors =
      Hill({"dwarf4.red", "imp.red", "core_clear.red", "stone3364.red"}, Settings{});
  for (int jobs : {1, 4}) {
    RecordingSink sink;
    RoundRobin roundRobin{warriors, AllPairs(4), 20, Settings{}, 3};
    PoolControl control;
    control.jobs = jobs;
    // Atomic because several pool threads may ask at the same time.
    std::atomic<int> asked{0};
    // Stops after about seven batches have been handed out.
    control.stop = [&] { return ++asked > 7; };
    EXPECT_FALSE(FightRounds(roundRobin, sink, control)) << jobs;
    // At 8 rounds a batch, 20 rounds take three batches (8 + 8 + 4). Seven batches can therefore
    // finish two pairs at most, well short of the six.
    ASSERT_FALSE(sink.finished.empty()) << jobs;
    EXPECT_LT(sink.finished.size(), 6u) << jobs;
    for (size_t i = 0; i < sink.finished.size(); ++i) {
      // What was finished must be an unbroken run from pair 0, with no gap where a pair was cut
      // short.
      EXPECT_EQ(sink.finished[i], i) << jobs;
      const PairResult& r = sink.results[i];
      // A pair reported with some of its batches missing would add up to less than 20.
      EXPECT_EQ(r.wins1 + r.wins2 + r.ties, 20) << jobs;
    }
  }
}

TEST(RoundRobin, AStopAfterTheLastBatchLeavesTheRunComplete) {
  const std::vector<HillWarrior> warriors = Hill({"dwarf4.red", "imp.red"}, Settings{});
  // One thread asks before each of the 3 batches and once more to find no
  // batch left: the stop comes at that last asking.
  RecordingSink sink;
  RoundRobin roundRobin{warriors, AllPairs(2), 20, Settings{}, 3};
  PoolControl control;
  int asked = 0;
  control.stop = [&] { return ++asked > 3; };
  EXPECT_TRUE(FightRounds(roundRobin, sink, control));
  // Three askings answered no and the fourth yes, which proves that the stop really came and the
  // run still counts as complete.
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(sink.finished.size(), 1u);
}

TEST(RoundRobin, APairGivesTheSameRoundsInEitherOrder) {
  const std::vector<HillWarrior> warriors =
      Hill({"dwarf4.red", "imp_spiral3.red", "cmp_scanner.red"}, Settings{});
  const std::vector<Pairing> pairs = AllPairs(3);
  std::vector<Pairing> turned;
  // Each turned pair keeps its index, so record i of both runs is the same round seen from
  // opposite sides.
  for (const Pairing& p : pairs) turned.push_back({p.warrior2, p.warrior1});
  constexpr long Rounds = 12;
  RecordingSink forward = Fight(warriors, pairs, Rounds, 2);
  RecordingSink backward = Fight(warriors, turned, Rounds, 3);
  ASSERT_EQ(forward.records.size(), backward.records.size());
  for (size_t i = 0; i < forward.records.size(); ++i) {
    const RoundRecord& a = forward.records[i];
    const RoundRecord& b = backward.records[i];
    EXPECT_EQ(a.location1, b.location2) << i;
    EXPECT_EQ(a.location2, b.location1) << i;
    // The sides are numbered 1 and 2, and 3 - x swaps them: 3 - 1 = 2.
    EXPECT_EQ(a.first, 3 - b.first) << i;
    // A winner of 0 belongs to neither side and must not be turned into 3.
    EXPECT_EQ(a.winner, b.winner == 0 ? 0 : 3 - b.winner) << i;
    EXPECT_EQ(a.cycles, b.cycles) << i;
  }
  for (size_t p = 0; p < pairs.size(); ++p) {
    EXPECT_EQ(forward.results[p].wins1, backward.results[p].wins2) << p;
    EXPECT_EQ(forward.results[p].wins2, backward.results[p].wins1) << p;
    EXPECT_EQ(forward.results[p].ties, backward.results[p].ties) << p;
    // Results have to name the pair as it was asked for, not in some sorted order.
    EXPECT_EQ(backward.results[p].pairing.warrior1, turned[p].warrior1) << p;
  }
}

TEST(RoundRobin, NoMoreThreadsThanBatchesOfWork) {
  const std::vector<HillWarrior> warriors = Hill({"dwarf4.red", "imp.red"}, Settings{});
  for (long rounds : {1L, 20L}) {
    RecordingSink sink;
    RoundRobin roundRobin{warriors, AllPairs(2), rounds, Settings{}, 3};
    PoolControl control;
    control.jobs = 64;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    // The stop serves as a probe: it never stops the run, but notes which threads come asking for
    // work. The lock is needed because they may ask together.
    control.stop = [&] {
      std::lock_guard lock(mutex);
      threads.insert(std::this_thread::get_id());
      return false;
    };
    EXPECT_TRUE(FightRounds(roundRobin, sink, control));
    // Batches of 8 rounds: 1 for one round, 3 for twenty.
    EXPECT_LE(threads.size(), rounds == 1 ? 1u : 3u) << rounds;
  }
}

// The two indexes are run together without a separator, so this reads clearly for indexes below 10
// alone.
std::string Listed(const std::vector<Pairing>& pairs) {
  std::string text;
  for (const Pairing& p : pairs)
    text += std::to_string(p.warrior1) + std::to_string(p.warrior2) + " ";
  return text;
}

TEST(RoundRobin, PairsOfAHillAndOfChallengers) {
  EXPECT_EQ(Listed(AllPairs(4)), "01 02 03 12 13 23 ");
  EXPECT_EQ(Listed(ChallengePairs(4)), "01 02 03 ");
  // Challengers never fight each other.
  EXPECT_EQ(Listed(ChallengePairs(5, 2)), "02 03 04 12 13 14 ");
  // When all three are challengers nobody is left to be challenged.
  EXPECT_EQ(Listed(ChallengePairs(3, 3)), "");
}

}  // namespace
}  // namespace skarmix
