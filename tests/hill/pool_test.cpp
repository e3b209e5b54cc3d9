// What the pool owes a library that embeds it: results on the calling
// thread and in order, a stop that is the caller's own, and warriors known by
// their code, not by where they lie.
#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "hill/hill_warrior.h"
#include "hill/round_fighter.h"
#include "hill/round_robin.h"
#include "support/capture_console.h"

namespace skarmix {
namespace {

std::vector<HillWarrior> Warriors(const std::vector<std::string>& names) {
  std::vector<std::string> files;
  for (const std::string& name : names)
    files.push_back(std::string(SKARMIX_SOURCE_DIR) + "/warriors/hill/" + name);
  test::CaptureConsole console;
  return AssembleWarriors(files, Settings{}, console);
}

// Records where and in what order results come; may stop the run once
// STOPAFTER pairs have finished.
class WatchingSink final : public ResultSink {
 public:
  void RoundsFought(std::span<const RoundRecord> rounds) override {
    for (const RoundRecord& record : rounds) {
      threads.push_back(std::this_thread::get_id());
      records.push_back(record);
    }
  }
  void PairFinished(uint32_t pair, const PairResult&) override {
    threads.push_back(std::this_thread::get_id());
    finished.push_back(pair);
    if (stop && finished.size() == stopAfter) stop->request_stop();
  }

  std::vector<std::thread::id> threads;
  std::vector<RoundRecord> records;
  std::vector<uint32_t> finished;
  std::stop_source* stop = nullptr;
  size_t stopAfter = 0;
};

PoolControl Control(int jobs, std::stop_token token) {
  PoolControl control;
  control.jobs = jobs;
  control.stop = [token] { return token.stop_requested(); };
  return control;
}

TEST(Pool, ResultsComeOnTheCallingThreadInOrder) {
  const std::vector<HillWarrior> warriors =
      Warriors({"dwarf4.red", "imp.red", "cmp_scanner.red", "bouncer.red"});
  constexpr long Rounds = 21;
  const RoundRobin roundRobin{warriors, AllPairs(4), Rounds, Settings{}, 4};
  for (int jobs : {1, 6}) {
    WatchingSink sink;
    ASSERT_TRUE(FightRounds(roundRobin, sink, Control(jobs, {})));
    ASSERT_EQ(sink.records.size(), 6u * Rounds);
    for (size_t i = 0; i < sink.records.size(); ++i) {
      EXPECT_EQ(sink.records[i].pair, i / Rounds) << jobs;
      EXPECT_EQ(sink.records[i].round, i % Rounds + 1) << jobs;
    }
    for (std::thread::id id : sink.threads) EXPECT_EQ(id, std::this_thread::get_id()) << jobs;
  }
}

TEST(Pool, AStopIsTheCallersAndTheNextRunFightsEverything) {
  const std::vector<HillWarrior> warriors =
      Warriors({"stone2936.red", "imp_pair.red", "jmp_bomber.red"});
  const RoundRobin roundRobin{warriors, AllPairs(3), 16, Settings{}, 8};
  for (int jobs : {1, 3}) {
    WatchingSink whole;
    ASSERT_TRUE(FightRounds(roundRobin, whole, Control(jobs, {})));
    std::stop_source stop;
    WatchingSink stopped;
    stopped.stop = &stop;
    stopped.stopAfter = 1;
    const bool complete = FightRounds(roundRobin, stopped, Control(jobs, stop.get_token()));
    // One job stops at once; more may have fought everything by the time
    // the first pair is delivered.
    if (jobs == 1) {
      EXPECT_FALSE(complete);
      EXPECT_EQ(stopped.finished, std::vector<uint32_t>{0});
      EXPECT_EQ(stopped.records.size(), 16u);
    }
    // Another run in the same process, with a stop of its own.
    std::stop_source next;
    WatchingSink again;
    ASSERT_TRUE(FightRounds(roundRobin, again, Control(jobs, next.get_token()))) << jobs;
    ASSERT_EQ(again.records.size(), whole.records.size()) << jobs;
    for (size_t i = 0; i < whole.records.size(); ++i) {
      EXPECT_EQ(again.records[i].winner, whole.records[i].winner) << jobs << " " << i;
      EXPECT_EQ(again.records[i].cycles, whole.records[i].cycles) << jobs << " " << i;
    }
  }
}

// A warrior replaced by another at the same address fights with the new code.
TEST(Pool, AWarriorReplacedInPlaceFightsWithItsNewCode) {
  std::vector<HillWarrior> warriors = Warriors({"imp.red", "dwarf4.red", "core_clear.red"});
  const HillWarrior replacement = warriors[2];
  warriors.pop_back();
  RoundFighter fighter(Settings{});
  for (uint32_t round = 1; round <= 3; ++round)
    fighter.Fight(warriors[0], warriors[1], 5, 0, round);
  warriors[0] = replacement;
  RoundFighter fresh(Settings{});
  for (uint32_t round = 1; round <= 6; ++round) {
    const RoundRecord reused = fighter.Fight(warriors[0], warriors[1], 5, 0, round);
    const RoundRecord expected = fresh.Fight(warriors[0], warriors[1], 5, 0, round);
    EXPECT_EQ(reused.winner, expected.winner) << round;
    EXPECT_EQ(reused.cycles, expected.cycles) << round;
    EXPECT_EQ(reused.steps, expected.steps) << round;
  }
}

// The calling thread keeps its fighter for runs of the same settings: a new
// World a call would cost a one-round match twenty times its round. The
// fighter's own Response (its longest batches) must not count as a change.
TEST(Pool, AFighterFightsWithTheSettingsItWasMadeFor) {
  Settings settings;
  EXPECT_TRUE(RoundFighter(settings).FightsWith(settings));
  Settings other = settings;
  other.Cycles = settings.Cycles + 1;
  EXPECT_FALSE(RoundFighter(settings).FightsWith(other));
}

}  // namespace
}  // namespace skarmix
