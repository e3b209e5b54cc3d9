// The built round robin with a result store, in shards, and their merge.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace skarmix {
namespace {

using Json = nlohmann::json;
using test::ProgramResult;
using test::RunOptions;
using test::TempDir;

// Short rounds keep the sanitizer build quick; the store cares for keys,
// not for how long a round is.
const std::vector<std::pair<std::string, std::string>> Settings = {
    {"--seed", "21"}, {"-R", "12"}, {"-C", "20000"}, {"--jobs", "3"}};

// The round robin on ARGS in DIR, with Settings for the options ARGS lacks.
ProgramResult Hill(const std::vector<std::string>& args, const TempDir& dir,
                   RunOptions options = {}) {
  options.binary = SKARMIX_HILL_BINARY;
  std::vector<std::string> all;
  for (const auto& [option, value] : Settings)
    if (std::ranges::find(args, option) == args.end()) all.insert(all.end(), {option, value});
  all.insert(all.end(), args.begin(), args.end());
  return test::RunSkarmix(all, dir.path().string(), options);
}

// skarmix-hill merge ARGS in DIR.
ProgramResult Merge(const std::vector<std::string>& args, const TempDir& dir) {
  RunOptions options;
  options.binary = SKARMIX_HILL_BINARY;
  std::vector<std::string> all = {"merge"};
  all.insert(all.end(), args.begin(), args.end());
  return test::RunSkarmix(all, dir.path().string(), options);
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder with five warriors of the project's hill, under short names.
struct HillDir : TempDir {
  HillDir() {
    const std::string from = std::string(SKARMIX_SOURCE_DIR) + "/warriors/hill/";
    for (const char* name : {"imp", "dwarf4", "cmp_scanner", "replicator", "vampire"})
      std::filesystem::copy_file(from + name + ".red", path() / (std::string(name) + ".red"));
  }
};

// Named as paths: a plain name is looked for in the configured folders.
const std::vector<std::string> Four = {"./imp.red", "./dwarf4.red", "./cmp_scanner.red",
                                       "./replicator.red"};
const std::vector<std::string> Five = {"./imp.red", "./dwarf4.red", "./cmp_scanner.red",
                                       "./replicator.red", "./vampire.red"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The pairs fought, as "warrior1 warrior2", from a rounds log (one line a
// round); each pair's ROUNDS rounds must all be there.
std::multiset<std::string> PairsOfLog(const std::filesystem::path& log, size_t rounds = 12) {
  std::multiset<std::string> fought;
  std::istringstream lines(Contents(log));
  std::string line;
  while (std::getline(lines, line)) {
    Json round = Json::parse(line);
    fought.insert(round["warrior1"].get<std::string>() + " " +
                  round["warrior2"].get<std::string>());
  }
  std::multiset<std::string> pairs;
  for (auto it = fought.begin(); it != fought.end(); it = fought.upper_bound(*it)) {
    EXPECT_EQ(fought.count(*it), rounds) << *it;
    pairs.insert(*it);
  }
  return pairs;
}

TEST(HillStore, AGrowingHillFightsOnlyItsNewPairs) {
  HillDir dir;
  ProgramResult four = Hill(With({"--db", "hill.db", "--rounds-log", "four.log"}, Four), dir);
  ASSERT_EQ(four.code, 0) << four.err;
  EXPECT_EQ(PairsOfLog(dir.path() / "four.log").size(), 6u);

  ProgramResult five = Hill(With({"--db", "hill.db", "--rounds-log", "five.log"}, Five), dir);
  ASSERT_EQ(five.code, 0) << five.err;
  EXPECT_EQ(five.err, "");
  EXPECT_EQ(PairsOfLog(dir.path() / "five.log"),
            (std::multiset<std::string>{"./imp.red ./vampire.red", "./dwarf4.red ./vampire.red",
                                        "./cmp_scanner.red ./vampire.red",
                                        "./replicator.red ./vampire.red"}));
  ProgramResult fresh = Hill(Five, dir);
  EXPECT_EQ(five.out, fresh.out);
  // CSV and JSON from the store too, with nothing left to fight.
  for (const char* format : {"csv", "json"}) {
    ProgramResult stored =
        Hill(With({"--db", "hill.db", "--format", format, "--rounds-log", "none.log"}, Five), dir);
    EXPECT_EQ(stored.out, Hill(With({"--format", format}, Five), dir).out) << format;
    EXPECT_EQ(Contents(dir.path() / "none.log"), "") << format;
  }
}

TEST(HillStore, ARenamedWarriorKeepsItsPairsAndAnEditedOneFightsAgain) {
  HillDir dir;
  ASSERT_EQ(Hill(With({"--db", "hill.db"}, Four), dir).code, 0);

  std::filesystem::rename(dir.path() / "dwarf4.red", dir.path() / "renamed.red");
  ProgramResult renamed = Hill({"--db", "hill.db", "--rounds-log", "renamed.log", "./imp.red",
                                "./renamed.red", "./cmp_scanner.red", "./replicator.red"},
                               dir);
  ASSERT_EQ(renamed.code, 0) << renamed.err;
  EXPECT_EQ(Contents(dir.path() / "renamed.log"), "");
  EXPECT_NE(renamed.out.find("renamed.red"), std::string::npos);

  // One field of one instruction changed: a new warrior to the store.
  std::string source = Contents(dir.path() / "renamed.red");
  dir.Write("renamed.red", source + "\n");  // not a change of code
  ProgramResult spaced = Hill({"--db", "hill.db", "--rounds-log", "spaced.log", "./imp.red",
                               "./renamed.red", "./cmp_scanner.red", "./replicator.red"},
                              dir);
  EXPECT_EQ(Contents(dir.path() / "spaced.log"), "");
  size_t step = source.find("#4");
  ASSERT_NE(step, std::string::npos) << source;
  dir.Write("renamed.red", source.replace(step, 2, "#6"));
  ProgramResult edited = Hill({"--db", "hill.db", "--rounds-log", "edited.log", "./imp.red",
                               "./renamed.red", "./cmp_scanner.red", "./replicator.red"},
                              dir);
  ASSERT_EQ(edited.code, 0) << edited.err;
  EXPECT_EQ(
      PairsOfLog(dir.path() / "edited.log"),
      (std::multiset<std::string>{"./imp.red ./renamed.red", "./renamed.red ./cmp_scanner.red",
                                  "./renamed.red ./replicator.red"}));
}

TEST(HillStore, RunsOfOtherSettingsAreKeptApart) {
  HillDir dir;
  ASSERT_EQ(Hill(With({"--db", "hill.db"}, Four), dir).code, 0);
  for (const std::vector<std::string>& other : {std::vector<std::string>{"--seed", "22"},
                                                {"-R", "13"},
                                                {"-C", "20001"},
                                                {"-S", "7999"},
                                                {"-P", "7"},
                                                {"-I", "99"}}) {
    ProgramResult r =
        Hill(With(With(other, {"--db", "hill.db", "--rounds-log", "other.log"}), Four), dir);
    ASSERT_EQ(r.code, 0) << other[0] << r.err;
    EXPECT_EQ(r.out, Hill(With(other, Four), dir).out) << other[0];
    EXPECT_EQ(std::ranges::count(Contents(dir.path() / "other.log"), '\n') > 0, true) << other[0];
  }
  ProgramResult again = Hill(With({"--db", "hill.db", "--rounds-log", "again.log"}, Four), dir);
  EXPECT_EQ(again.out, Hill(Four, dir).out);
  EXPECT_EQ(Contents(dir.path() / "again.log"), "");
}

TEST(HillStore, AStoppedRunResumesWithoutFightingAPairTwice) {
  HillDir dir;
  // A shard of one slice writes each pair's line as the pair is committed:
  // the signal comes once two pairs are in. Long pairs on one thread leave
  // the signal time to come before the last pair ends.
  const std::vector<std::string> longPairs = {"--jobs", "1", "-R", "100", "-C", "80000"};
  RunOptions options;
  bool sent = false;
  options.watch = [&sent](pid_t pid, const std::string& out) {
    if (!sent && std::ranges::count(out, '\n') >= 3) sent = kill(pid, SIGINT) == 0;
  };
  ProgramResult stopped =
      Hill(With(With({"--db", "hill.db", "--shard", "1/1"}, longPairs), Five), dir, options);
  EXPECT_EQ(stopped.signal, SIGINT);
  std::multiset<std::string> first;
  std::istringstream lines(stopped.out);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    Json pair = Json::parse(line);
    first.insert(Five[pair["warrior1"].get<int>()] + " " + Five[pair["warrior2"].get<int>()]);
  }
  ASSERT_GE(first.size(), 2u);
  ASSERT_LT(first.size(), 10u);

  ProgramResult resumed =
      Hill(With(With({"--db", "hill.db", "--rounds-log", "resumed.log"}, longPairs), Five), dir);
  ASSERT_EQ(resumed.code, 0) << resumed.err;
  EXPECT_EQ(resumed.out, Hill(With(longPairs, Five), dir).out);
  std::multiset<std::string> all = PairsOfLog(dir.path() / "resumed.log", 100);
  for (const std::string& pair : first) {
    EXPECT_EQ(all.count(pair), 0u) << pair << " fought twice";
    all.insert(pair);
  }
  EXPECT_EQ(all.size(), 10u);
}

TEST(HillStore, AStoreItMayNotWriteEndsTheRunBeforeAnyWrite) {
  struct Case {
    const char* name;
    std::string contents;  // empty: a store from an earlier run
    mode_t mode;
    std::string message;
  } cases[] = {
      {"not a database", std::string(4096, 'x'), 0644, "Result store hill.db is not a database.\n"},
      {"read-only", "", 0444, "Result store hill.db is read-only.\n"},
  };
  for (const Case& c : cases) {
    HillDir dir;
    if (c.contents.empty())
      ASSERT_EQ(Hill(With({"--db", "hill.db"}, Four), dir).code, 0);
    else
      dir.Write("hill.db", c.contents);
    chmod((dir.path() / "hill.db").c_str(), c.mode);
    std::string before = Contents(dir.path() / "hill.db");
    ProgramResult r =
        Hill(With({"--db", "hill.db", "--rounds-log", "log", "--results", "results"}, Five), dir);
    EXPECT_EQ(r.code, 1) << c.name;
    EXPECT_EQ(r.err, c.message) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(Contents(dir.path() / "hill.db"), before) << c.name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 6) << c.name;
  }
}

TEST(HillShards, MergedShardsGiveWhatOneRunGives) {
  HillDir dir;
  for (int count : {1, 3, 7}) {
    std::vector<std::string> files;
    for (int index = 1; index <= count; ++index) {
      std::string file = "shard" + std::to_string(index) + "of" + std::to_string(count);
      ProgramResult r = Hill(
          With({"--shard", std::to_string(index) + "/" + std::to_string(count), "--results", file},
               Five),
          dir);
      ASSERT_EQ(r.code, 0) << file << r.err;
      EXPECT_EQ(r.out, "") << file;
      files.insert(files.begin(), file);  // the merge takes them in any order
    }
    for (const char* format : {"table", "csv", "json"}) {
      ProgramResult merged = Merge(With({"--format", format}, files), dir);
      ASSERT_EQ(merged.code, 0) << count << format << merged.err;
      EXPECT_EQ(merged.out, Hill(With({"--format", format}, Five), dir).out) << count << format;
    }
  }
}

TEST(HillShards, AChallengeInShardsGivesWhatItGivesInOneRun) {
  HillDir dir;
  const std::vector<std::string> challenge = {"--challenge", "./vampire.red", "./imp.red",
                                              "./dwarf4.red", "./cmp_scanner.red"};
  for (const char* shard : {"1/2", "2/2"})
    ASSERT_EQ(
        Hill(With({"--shard", shard, "--results", std::string("part") + shard[0]}, challenge), dir)
            .code,
        0);
  EXPECT_EQ(Merge({"--format", "json", "part1", "part2"}, dir).out,
            Hill(With({"--format", "json"}, challenge), dir).out);
}

TEST(HillShards, AWholeRunWritesItsResultsBesideItsStandings) {
  HillDir dir;
  ProgramResult whole = Hill(With({"--results", "whole"}, Five), dir);
  ASSERT_EQ(whole.code, 0) << whole.err;
  EXPECT_EQ(whole.out, Hill(Five, dir).out);
  EXPECT_EQ(Merge({"whole"}, dir).out, whole.out);
}

TEST(HillShards, ShardsCanShareOneStore) {
  HillDir dir;
  for (const char* shard : {"2/2", "1/2"}) {
    ProgramResult r =
        Hill(With({"--db", "hill.db", "--shard", shard, "--results", "part"}, Five), dir);
    ASSERT_EQ(r.code, 0) << shard << r.err;
  }
  ProgramResult whole = Hill(With({"--db", "hill.db", "--rounds-log", "whole.log"}, Five), dir);
  EXPECT_EQ(whole.out, Hill(Five, dir).out);
  EXPECT_EQ(Contents(dir.path() / "whole.log"), "");
}

TEST(HillShards, TheMergeRefusesWhatIsNotOneWholeRun) {
  HillDir dir;
  for (const char* shard : {"1/3", "2/3"})
    ASSERT_EQ(
        Hill(With({"--shard", shard, "--results", std::string("part") + shard[0]}, Five), dir).code,
        0);
  ASSERT_EQ(Hill(With({"--seed", "5", "--shard", "3/3", "--results", "seed5"}, Five), dir).code, 0);
  dir.Write("text", "hello\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"part1", "part2"}, "Shards missing: 3/3.\n"},
      {{"part1", "part2", "seed5"}, "seed5 was fought with another seed than part1.\n"},
      {{"part1", "part1", "part2"}, "part1 and part1 both hold shard 1/3.\n"},
      {{"part1", "text"}, "Results file text does not begin with a shard's header.\n"},
      {{"part1", "none"}, "Results file none: No such file or directory.\n"},
  };
  for (const Case& c : cases) {
    ProgramResult r = Merge(c.args, dir);
    EXPECT_EQ(r.code, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  ProgramResult bad = Hill(With({"--shard", "4/3"}, Five), dir);
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("--shard: I/N expected, with 1 <= I <= N: 4/3"), std::string::npos)
      << bad.err;
}

}  // namespace
}  // namespace skarmix
