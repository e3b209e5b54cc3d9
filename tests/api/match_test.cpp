// Matches, benchmarks and hills of the library: skarmix-hill's results for
// the same warriors, settings and seed, from any number of threads.
#include "skarmix/match.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "api/internal.h"
#include "api_fixture.h"
#include "hill/round_draw.h"
#include "support/temp_dir.h"

namespace skarmix {
namespace {

// Worked out apart from this code (the generator, the mapping to a range and
// FNV-1a by hand): imp against dwarf, seed 11. The dwarf's code hash is the
// lower, so the pair is fought with the dwarf as warrior 1 (its round seeds)
// and the rounds are given back in the order asked: imp first.
TEST(ApiGolden, HashesRoundSeedsAndPlacements) {
  const std::string dir = std::string(SKARMIX_SOURCE_DIR) + "/warriors/";
  const api::Warrior imp = api::Warrior::FromFile(dir + "imp.red");
  const api::Warrior dwarf = api::Warrior::FromFile(dir + "dwarf.red");
  EXPECT_EQ(imp.hash(), 0x28d4e885b66e7fc4u);
  EXPECT_EQ(dwarf.hash(), 0x25341f2bdea5180eu);
  // The order of the pair is part of the seed: the same two warriors swapped give other numbers
  // for the same round, as the next lines show.
  EXPECT_EQ(RoundSeed(11, imp.impl().hill, dwarf.impl().hill, 1), 1049812392u);
  EXPECT_EQ(RoundSeed(11, imp.impl().hill, dwarf.impl().hill, 2), 2733462944u);
  EXPECT_EQ(RoundSeed(11, dwarf.impl().hill, imp.impl().hill, 1), 2854425759u);
  EXPECT_EQ(RoundSeed(11, dwarf.impl().hill, imp.impl().hill, 2), 666998361u);
  const api::MatchResult match = api::Match(imp, dwarf, test::Options(2, 11), true);
  ASSERT_EQ(match.rounds.size(), 2u);
  // Round 1: the dwarf at 7316, the imp at 263, the imp moves first; the
  // dwarf's bombs find it. Round 2: the dwarf at 299 moves first, a tie.
  EXPECT_EQ(match.rounds[0], (api::RoundResult{1, 263, 7316, 1, 2, 77162}));
  // The fields are the round, both locations, who moves first, the winner and the cycles left. The
  // tie has winner 0 and has used up its cycles, so it ends in two zeros.
  EXPECT_EQ(match.rounds[1], (api::RoundResult{2, 6420, 299, 2, 0, 0}));
  EXPECT_EQ(match.wins2, 1);
  EXPECT_EQ(match.ties, 1);
  // A win scores 3 and a tie 1: the dwarf's win and tie make 4, the imp's tie alone makes 1.
  EXPECT_EQ(match.score1, 1);
  EXPECT_EQ(match.score2, 4);
}

// Fights one pair twice, through the program and through the library, and compares every logged
// round before the totals. The settings must be the same on both sides, or the rounds differ from
// the start.
TEST(ApiMatch, EqualsSkarmixHillsPair) {
  test::TempDir dir;
  const std::string log = (dir.path() / "rounds.log").string();
  const test::ProgramResult hill = test::RunHillProgram(
      {"--seed", "5", "--rounds", "40", "--cycles", "30000", "--format", "json", "--rounds-log",
       log, test::HillWarriors + "dwarf5.red", test::HillWarriors + "jmz_scanner.red"});
  ASSERT_EQ(hill.code, 0) << hill.err;
  const api::Settings settings{8000, 30000, 8000, 100};
  // Three jobs share the 40 rounds here, yet the rounds must come back in the order of the
  // program's log.
  const api::MatchResult match = api::Match(test::HillWarrior("dwarf5.red", settings),
                                            test::HillWarrior("jmz_scanner.red", settings),
                                            test::Options(40, 5, 3, settings), true);
  std::ifstream lines(log);
  std::string line;
  size_t i = 0;
  for (; std::getline(lines, line); ++i) {
    // An assertion that ends the test, since a log longer than the match would make the index
    // below run past the end.
    ASSERT_LT(i, match.rounds.size());
    const nlohmann::json round = nlohmann::json::parse(line);
    const api::RoundResult& r = match.rounds[i];
    EXPECT_EQ(r, (api::RoundResult{round["round"], round["location1"], round["location2"],
                                   round["first"], round["winner"], round["cycles"]}))
        << line;
  }
  // Catches the opposite case: a short, empty or missing log would end the loop early without a
  // failed comparison.
  EXPECT_EQ(i, 40u);
  const nlohmann::json standings = nlohmann::json::parse(hill.out)["warriors"];
  for (const nlohmann::json& w : standings) {
    // The standings are matched by warrior name, so the test does not depend on the order in which
    // the program lists them. The name comes from the source, so the default settings do for this
    // lookup.
    const bool first = w["name"] == test::HillWarrior("dwarf5.red").name();
    EXPECT_EQ(w["wins"], first ? match.wins1 : match.wins2);
    EXPECT_EQ(w["ties"], match.ties);
    EXPECT_EQ(w["score"], first ? match.score1 : match.score2);
  }
  EXPECT_EQ(match.wins1 + match.wins2 + match.ties, 40);
  EXPECT_EQ(match.seed, 5u);
}

// The warriors NAMES of the benchmark hill assembled with SETTINGS, and
// skarmix-hill's output for them after ARGS.
struct HillRun {
  std::vector<api::Warrior> warriors;
  test::ProgramResult hill;
};
// ARGS is a copy because the warrior files are appended to it, after the options. One loop fills
// both lists, so the program and the library see the warriors in the same order, and the tests can
// compare results by index.
HillRun RunHillOn(std::vector<std::string> args, const std::vector<std::string>& names,
                  const api::Settings& settings) {
  HillRun run;
  for (const std::string& name : names) {
    args.push_back(test::HillWarriors + name);
    run.warriors.push_back(test::HillWarrior(name, settings));
  }
  run.hill = test::RunHillProgram(args);
  return run;
}

TEST(ApiHillJson, IsSkarmixHillsJson) {
  const std::vector<std::string> names = {"imp_spiral3.red", "stone3364.red", "cmp_scanner.red",
                                          "paper_bomb.red"};
  const std::vector<std::string> args = {"--seed",      "77",   "--rounds",   "12",
                                         "--core-size", "7000", "--max-proc", "500",
                                         "--format",    "json"};
  // The arguments leave out the cycles and the instruction limit, so 80000 and 100 here have to
  // equal the round robin's defaults in the NumericSettings table.
  const api::Settings settings{7000, 80000, 500, 100};
  const HillRun run = RunHillOn(args, names, settings);
  ASSERT_EQ(run.hill.code, 0) << run.hill.err;
  // Compares the whole text, so key order, spacing and number format count as well as the results.
  EXPECT_EQ(api::HillJson(run.warriors, test::Options(12, 77, 4, settings)), run.hill.out);
}

TEST(ApiBenchmark, IsSkarmixHillsChallenge) {
  const std::vector<std::string> names = {"imp.red", "vampire.red", "sniper.red", "bouncer.red"};
  const std::vector<std::string> args = {"--challenge", test::HillWarriors + "spiral_dwarf.red",
                                         "--seed",      "9",
                                         "--rounds",    "30",
                                         "--cycles",    "40000",
                                         "--format",    "json"};
  const api::Settings settings{8000, 40000, 8000, 100};
  const HillRun run = RunHillOn(args, names, settings);
  ASSERT_EQ(run.hill.code, 0) << run.hill.err;
  const std::vector<api::Warrior>& opponents = run.warriors;
  // Just one --challenge is given, so the first entry is the only one wanted.
  const nlohmann::json challenger = nlohmann::json::parse(run.hill.out)["challengers"][0];
  const api::BenchmarkResult result =
      api::Benchmark(test::HillWarrior("spiral_dwarf.red", settings), opponents,
                     test::Options(30, 9, 2, settings));
  EXPECT_EQ(result.seed, 9u);
  EXPECT_EQ(result.score, challenger["score"]);
  EXPECT_EQ(result.wins, challenger["wins"]);
  EXPECT_EQ(result.losses, challenger["losses"]);
  EXPECT_EQ(result.ties, challenger["ties"]);
  ASSERT_EQ(result.opponents.size(), challenger["opponents"].size());
  for (size_t i = 0; i < names.size(); ++i) {
    const api::BenchmarkRow& row = result.opponents[i];
    const nlohmann::json& line = challenger["opponents"][i];
    EXPECT_EQ(row.file, line["file"]);
    EXPECT_EQ(row.name, line["name"]);
    EXPECT_EQ(row.wins, line["wins"]) << row.name;
    EXPECT_EQ(row.losses, line["losses"]) << row.name;
    EXPECT_EQ(row.ties, line["ties"]) << row.name;
    EXPECT_EQ(row.score, line["score"]) << row.name;
    EXPECT_EQ(row.length, line["length"]) << row.name;
    // An opponent that never beat the challenger has no first loss: the empty optional is turned
    // into a JSON null, which is what the program must have written.
    EXPECT_EQ(row.first_loss ? nlohmann::json(*row.first_loss) : nlohmann::json(),
              line["first_loss"])
        << row.name;
    // The challenger is warrior 1 of each pair, as in a match.
    const api::MatchResult match = api::Match(test::HillWarrior("spiral_dwarf.red", settings),
                                              opponents[i], test::Options(30, 9, 1, settings));
    // The opponent is warrior 2 of this match, so its wins2 are the challenger's losses. One job
    // here against two in the benchmark also checks that the split into threads changes nothing.
    EXPECT_EQ(row.wins, match.wins1) << row.name;
    EXPECT_EQ(row.losses, match.wins2) << row.name;
  }
}

// Many calls at once, each with its own battles, give what one after another
// give.
TEST(ApiMatch, ManyThreadsAtOnce) {
  const std::vector<api::Warrior> warriors = {
      test::HillWarrior("dwarf4.red"), test::HillWarrior("replicator.red"),
      test::HillWarrior("core_clear.red"), test::HillWarrior("bouncer.red")};
  constexpr int Calls = 8;
  // Call i fights warrior i % 4 against the next one with seed i, on one thread for even i and two
  // for odd. Call 5, for example, is warrior 1 against 2, seed 5, two jobs; call 1 has the same
  // pair but another seed.
  auto call = [&](int i) {
    return api::Match(warriors[i % 4], warriors[(i + 1) % 4], test::Options(25, i, 1 + i % 2),
                      true);
  };
  std::vector<api::MatchResult> alone;
  for (int i = 0; i < Calls; ++i) alone.push_back(call(i));
  // Given its full size before the threads start, so each thread writes an element of its own and
  // the vector never moves its storage under them.
  std::vector<api::MatchResult> together(Calls);
  std::vector<std::thread> threads;
  // The index is captured by value because the loop goes on changing it while the threads run. The
  // warriors are shared by reference, so this also tests reading them from several calls at once.
  for (int i = 0; i < Calls; ++i) threads.emplace_back([&, i] { together[i] = call(i); });
  // All threads must be joined before the results are read, and before the vectors they refer to
  // go out of scope.
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < Calls; ++i) {
    EXPECT_EQ(together[i].rounds, alone[i].rounds) << i;
    EXPECT_EQ(together[i].score1, alone[i].score1) << i;
  }
}

TEST(ApiMatch, AStoppedCallThrowsAndTheNextFightsAsEver) {
  const api::Warrior a = test::HillWarrior("stone3315.red");
  const api::Warrior b = test::HillWarrior("twin_bomber.red");
  const api::MatchResult before = api::Match(a, b, test::Options(20, 3), true);
  for (int jobs : {1, 4}) {
    std::stop_source stop;
    // Stop is requested before the match begins, so the outcome does not hang on timing: both the
    // single thread and the four have to notice it and throw.
    stop.request_stop();
    api::RunOptions options = test::Options(20, 3, jobs);
    options.stop = stop.get_token();
    EXPECT_THROW(api::Match(a, b, options), api::Stopped) << jobs;
    // The same warriors and seed must give the rounds fought before the stop, which shows that the
    // broken-off call left nothing behind in them.
    const api::MatchResult after = api::Match(a, b, test::Options(20, 3, jobs), true);
    EXPECT_EQ(after.rounds, before.rounds) << jobs;
  }
}

TEST(ApiMatch, SeedIsDrawnWhenNoneIsGivenAndReturned) {
  const api::Warrior a = test::HillWarrior("dat_cannon.red");
  const api::Warrior b = test::HillWarrior("spreader.red");
  const api::MatchResult drawn = api::Match(a, b, test::Options(10, std::nullopt), true);
  // The drawn seed differs from run to run, so no fixed result can be expected. Instead the seed
  // that the first match reports is fed back and must repeat its rounds.
  const api::MatchResult again = api::Match(a, b, test::Options(10, drawn.seed), true);
  EXPECT_EQ(again.rounds, drawn.rounds);
  EXPECT_TRUE(api::Match(a, b, test::Options(10, std::nullopt)).rounds.empty())
      << "rounds only when logged";
}

}  // namespace
}  // namespace skarmix
