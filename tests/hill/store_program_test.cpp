// The built round robin with a result store, in shards, and their merge.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hill/hill_run.h"

namespace skarmix {
namespace {

using Json = nlohmann::json;
using namespace test;

// The pairs fought, as "warrior1 warrior2", from a rounds log (one line a
// round); each pair's ROUNDS rounds must all be there.
std::multiset<std::string> PairsOfLog(const std::filesystem::path& log, size_t rounds = 12) {
  // Holds one copy of the pair's text for each round, so that count() gives the rounds logged: 6
  // pairs at 12 rounds make 72 entries of 6 different texts.
  std::multiset<std::string> fought;
  std::istringstream lines(Contents(log));
  std::string line;
  while (std::getline(lines, line)) {
    // A line that is not JSON makes parse throw, which fails the calling test.
    Json round = Json::parse(line);
    fought.insert(round["warrior1"].get<std::string>() + " " +
                  round["warrior2"].get<std::string>());
  }
  std::multiset<std::string> pairs;
  // upper_bound jumps past all copies of the current text, so the loop sees each pair once. An
  // empty log gives an empty set.
  for (auto it = fought.begin(); it != fought.end(); it = fought.upper_bound(*it)) {
    EXPECT_EQ(fought.count(*it), rounds) << *it;
    pairs.insert(*it);
  }
  // The order within a pair counts: "a b" and "b a" are different texts.
  return pairs;
}

TEST(HillStore, AGrowingHillFightsOnlyItsNewPairs) {
  HillDir dir;
  ProgramResult four = Hill(With({"--db", "hill.db", "--rounds-log", "four.log"}, Four), dir);
  ASSERT_EQ(four.code, 0) << four.err;
  // Four warriors make 4 x 3 / 2 = 6 pairs, and the new store holds none of them.
  EXPECT_EQ(PairsOfLog(dir.path() / "four.log").size(), 6u);

  ProgramResult five = Hill(With({"--db", "hill.db", "--rounds-log", "five.log"}, Five), dir);
  ASSERT_EQ(five.code, 0) << five.err;
  EXPECT_EQ(five.err, "");
  // Five warriors make 10 pairs. The 6 from the first run are in the store, which leaves the 4
  // with the newcomer.
  EXPECT_EQ(PairsOfLog(dir.path() / "five.log"),
            (std::multiset<std::string>{"./imp.red ./vampire.red", "./dwarf4.red ./vampire.red",
                                        "./cmp_scanner.red ./vampire.red",
                                        "./replicator.red ./vampire.red"}));
  ProgramResult fresh = Hill(Five, dir);
  // A run without a store fights all 10 pairs. Equal output shows that 6 stored and 4 new results
  // add up to the same standings.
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

  // Changes the file's name and not its code, so the store should still find its pairs.
  std::filesystem::rename(dir.path() / "dwarf4.red", dir.path() / "renamed.red");
  // The files are written out here because Four still holds the old name.
  ProgramResult renamed = Hill({"--db", "hill.db", "--rounds-log", "renamed.log", "./imp.red",
                                "./renamed.red", "./cmp_scanner.red", "./replicator.red"},
                               dir);
  ASSERT_EQ(renamed.code, 0) << renamed.err;
  // An empty rounds log is the sign that nothing was fought.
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
  // Without this stop, replace() below would get npos as its position and throw.
  ASSERT_NE(step, std::string::npos) << source;
  // The replacement starts from the source as read, without the extra line end, so one digit is
  // the whole difference from the code in the store.
  dir.Write("renamed.red", source.replace(step, 2, "#6"));
  ProgramResult edited = Hill({"--db", "hill.db", "--rounds-log", "edited.log", "./imp.red",
                               "./renamed.red", "./cmp_scanner.red", "./replicator.red"},
                              dir);
  ASSERT_EQ(edited.code, 0) << edited.err;
  // The edited warrior meets its three opponents again. The three pairs among those opponents
  // still come from the store.
  EXPECT_EQ(
      PairsOfLog(dir.path() / "edited.log"),
      (std::multiset<std::string>{"./imp.red ./renamed.red", "./renamed.red ./cmp_scanner.red",
                                  "./renamed.red ./replicator.red"}));
}

TEST(HillStore, RunsOfOtherSettingsAreKeptApart) {
  HillDir dir;
  ASSERT_EQ(Hill(With({"--db", "hill.db"}, Four), dir).code, 0);
  // The first list is spelled out as a vector because the element type is deduced from it; the
  // bare braces after it have no type of their own.
  for (const std::vector<std::string>& other : {std::vector<std::string>{"--seed", "22"},
                                                {"-R", "13"},
                                                {"-C", "20001"},
                                                {"-S", "7999"},
                                                {"-P", "7"},
                                                {"-I", "99"}}) {
    // The same store is used for each setting, so it fills up with results that the next run must
    // not take for its own.
    ProgramResult r =
        Hill(With(With(other, {"--db", "hill.db", "--rounds-log", "other.log"}), Four), dir);
    ASSERT_EQ(r.code, 0) << other[0] << r.err;
    // A run without a store gives the true standings for these settings. A row borrowed from
    // another run would show up as a difference.
    EXPECT_EQ(r.out, Hill(With(other, Four), dir).out) << other[0];
    // At least one logged round shows that the run fought and did not just read the store.
    EXPECT_EQ(std::ranges::count(Contents(dir.path() / "other.log"), '\n') > 0, true) << other[0];
  }
  ProgramResult again = Hill(With({"--db", "hill.db", "--rounds-log", "again.log"}, Four), dir);
  EXPECT_EQ(again.out, Hill(Four, dir).out);
  // After the runs with other settings, the first run's results are still there and nothing is
  // left to fight.
  EXPECT_EQ(Contents(dir.path() / "again.log"), "");
}

TEST(HillStore, AStoppedRunResumesWithoutFightingAPairTwice) {
  HillDir dir;
  // A shard of one slice writes each pair's line as the pair is committed:
  // the signal comes once two pairs are in. Long pairs on one thread leave
  // the signal time to come before the last pair ends.
  const std::vector<std::string> longPairs = {"--jobs", "1", "-R", "100", "-C", "80000"};
  RunOptions options;
  // Keeps the signal from being sent again when the watcher is called after it.
  bool sent = false;
  options.watch = [&sent](pid_t pid, const std::string& out) {
    // Three line ends are the header and two pairs. A kill that fails leaves sent false, so the
    // next call tries again.
    if (!sent && std::ranges::count(out, '\n') >= 3) sent = kill(pid, SIGINT) == 0;
  };
  ProgramResult stopped =
      Hill(With(With({"--db", "hill.db", "--shard", "1/1"}, longPairs), Five), dir, options);
  // The program has to end by the signal itself, so that its caller can tell a stopped run from a
  // finished one.
  EXPECT_EQ(stopped.signal, SIGINT);
  // The shard's lines give warriors as indexes while the rounds log gives file names. Looking them
  // up in Five brings both to the same text.
  std::multiset<std::string> first;
  std::istringstream lines(stopped.out);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    Json pair = Json::parse(line);
    first.insert(Five[pair["warrior1"].get<int>()] + " " + Five[pair["warrior2"].get<int>()]);
  }
  ASSERT_GE(first.size(), 2u);
  // If all 10 pairs were in, the signal came too late and the resumed run below would prove
  // nothing.
  ASSERT_LT(first.size(), 10u);

  // The long-pair options must be repeated: with other settings the store would treat this as a
  // different run and start from nothing.
  ProgramResult resumed =
      Hill(With(With({"--db", "hill.db", "--rounds-log", "resumed.log"}, longPairs), Five), dir);
  ASSERT_EQ(resumed.code, 0) << resumed.err;
  EXPECT_EQ(resumed.out, Hill(With(longPairs, Five), dir).out);
  // The log has to show 100 rounds a pair here, as set by -R, and not the default of 12.
  std::multiset<std::string> all = PairsOfLog(dir.path() / "resumed.log", 100);
  // A pair from the stopped run may not be in the second log. Adding it afterwards makes the set
  // the union of both runs.
  for (const std::string& pair : first) {
    EXPECT_EQ(all.count(pair), 0u) << pair << " fought twice";
    all.insert(pair);
  }
  // As a multiset keeps duplicates, a size of 10 together with the check above means that no pair
  // was lost and none was fought twice.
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
    // The read-only case needs a genuine store, so that its mode is the one thing wrong with it.
    if (c.contents.empty())
      ASSERT_EQ(Hill(With({"--db", "hill.db"}, Four), dir).code, 0);
    else
      dir.Write("hill.db", c.contents);
    chmod((dir.path() / "hill.db").c_str(), c.mode);
    // Read after the set-up and before the run, so that a single changed byte shows.
    std::string before = Contents(dir.path() / "hill.db");
    ProgramResult r =
        Hill(With({"--db", "hill.db", "--rounds-log", "log", "--results", "results"}, Five), dir);
    EXPECT_EQ(r.code, 1) << c.name;
    EXPECT_EQ(r.err, c.message) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(Contents(dir.path() / "hill.db"), before) << c.name;
    // The six entries are the five warrior files and hill.db. The log and results files asked for
    // on the command line must not have been made, nor any side file of the store.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 6) << c.name;
  }
}

TEST(HillShards, MergedShardsGiveWhatOneRunGives) {
  HillDir dir;
  // Ten pairs do not divide evenly by 3 or 7, so these counts also try slices of unequal size.
  for (int count : {1, 3, 7}) {
    std::vector<std::string> files;
    for (int index = 1; index <= count; ++index) {
      std::string file = "shard" + std::to_string(index) + "of" + std::to_string(count);
      ProgramResult r = Hill(
          With({"--shard", std::to_string(index) + "/" + std::to_string(count), "--results", file},
               Five),
          dir);
      ASSERT_EQ(r.code, 0) << file << r.err;
      // With --results a shard's lines go to its file and nothing is printed. Without it they go
      // to standard output, as the test of a stopped run uses.
      EXPECT_EQ(r.out, "") << file;
      files.insert(files.begin(), file);  // the merge takes them in any order
    }
    for (const char* format : {"table", "csv", "json"}) {
      ProgramResult merged = Merge(With({"--format", format}, files), dir);
      ASSERT_EQ(merged.code, 0) << count << format << merged.err;
      // The measure is a run of the whole hill in one go, in the same format.
      EXPECT_EQ(merged.out, Hill(With({"--format", format}, Five), dir).out) << count << format;
    }
  }
}

TEST(HillShards, AChallengeInShardsGivesWhatItGivesInOneRun) {
  HillDir dir;
  const std::vector<std::string> challenge = {"--challenge", "./vampire.red", "./imp.red",
                                              "./dwarf4.red", "./cmp_scanner.red"};
  // shard[0] is the digit before the slash, so "1/2" writes part1 and "2/2" writes part2. One
  // challenger against three makes three pairs, which two shards cannot share equally.
  for (const char* shard : {"1/2", "2/2"})
    ASSERT_EQ(
        Hill(With({"--shard", shard, "--results", std::string("part") + shard[0]}, challenge), dir)
            .code,
        0);
  // The merge is not told that this was a challenge, so it has to learn it from the results files.
  EXPECT_EQ(Merge({"--format", "json", "part1", "part2"}, dir).out,
            Hill(With({"--format", "json"}, challenge), dir).out);
}

TEST(HillShards, AWholeRunWritesItsResultsBesideItsStandings) {
  HillDir dir;
  ProgramResult whole = Hill(With({"--results", "whole"}, Five), dir);
  ASSERT_EQ(whole.code, 0) << whole.err;
  // Unlike a shard, a whole run still prints its standings when it also writes a results file.
  EXPECT_EQ(whole.out, Hill(Five, dir).out);
  // That one file is a complete set, which the merge accepts without any other shard.
  EXPECT_EQ(Merge({"whole"}, dir).out, whole.out);
}

TEST(HillShards, ShardsCanShareOneStore) {
  HillDir dir;
  // The second shard goes first, as the store must not depend on their order. Both use the same
  // results name because this test looks at the store alone.
  for (const char* shard : {"2/2", "1/2"}) {
    ProgramResult r =
        Hill(With({"--db", "hill.db", "--shard", shard, "--results", "part"}, Five), dir);
    ASSERT_EQ(r.code, 0) << shard << r.err;
  }
  ProgramResult whole = Hill(With({"--db", "hill.db", "--rounds-log", "whole.log"}, Five), dir);
  EXPECT_EQ(whole.out, Hill(Five, dir).out);
  // Between them the two shards have stored all pairs, so the whole run finds nothing to fight.
  EXPECT_EQ(Contents(dir.path() / "whole.log"), "");
}

TEST(HillShards, TheMergeRefusesWhatIsNotOneWholeRun) {
  HillDir dir;
  // Shard 3/3 is not made with these settings, so the set stays incomplete.
  for (const char* shard : {"1/3", "2/3"})
    ASSERT_EQ(
        Hill(With({"--shard", shard, "--results", std::string("part") + shard[0]}, Five), dir).code,
        0);
  // Has the right number to complete the set but another seed, so that only the check of the
  // settings can refuse it.
  ASSERT_EQ(Hill(With({"--seed", "5", "--shard", "3/3", "--results", "seed5"}, Five), dir).code, 0);
  dir.Write("text", "hello\n");
  // Takes the header, which is the first line of the file, and leaves the rest of the shard
  // behind.
  Json one = Json::parse(
      Contents(dir.path() / "part1").substr(0, Contents(dir.path() / "part1").find('\n')));
  // Cuts the list to its first warrior. The header remains valid JSON, so the refusal has to come
  // from the check of its contents.
  one["run"]["warriors"] = Json::array({one["run"]["warriors"][0]});
  dir.Write("one", one.dump() + "\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"part1", "part2"}, "Shards missing: 3/3.\n"},
      {{"part1", "part2", "seed5"}, "seed5 was fought with another seed than part1.\n"},
      {{"part1", "part1", "part2"}, "part1 and part1 both hold shard 1/3.\n"},
      {{"part1", "text"},
       "Results file text does not begin with a shard's header: it is not a JSON object.\n"},
      {{"part1", "one"},
       "Results file one does not begin with a shard's header: its run has no list of two or more "
       "\"warriors\".\n"},
      {{"part1", "."}, "Results file . is a folder.\n"},
      {{"part1", "none"}, "Results file none: No such file or directory.\n"},
  };
  for (const Case& c : cases) {
    ProgramResult r = Merge(c.args, dir);
    // Each refusal must end with exit code 1 and print no standings, not even partial ones.
    EXPECT_EQ(r.code, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  ProgramResult bad = Hill(With({"--shard", "4/3"}, Five), dir);
  EXPECT_EQ(bad.code, 1);
  // This one is refused by the round robin program and not by the merge. Only part of its message
  // is looked for, since a hint about --help may follow it.
  EXPECT_NE(bad.err.find("--shard: I/N expected, with 1 <= I <= N <= 10000: 4/3"),
            std::string::npos)
      << bad.err;
}

TEST(HillShards, ABlankLineAtTheEndOfAResultsFileIsNothing) {
  HillDir dir;
  for (const char* shard : {"1/2", "2/2"})
    ASSERT_EQ(
        Hill(With({"--shard", shard, "--results", std::string("part") + shard[0]}, Five), dir).code,
        0);
  // Adds a line end and then a line of two spaces and a carriage return. Neither may be read as a
  // broken result.
  dir.Write("part2", Contents(dir.path() / "part2") + "\n  \r\n");
  ProgramResult merged = Merge({"part1", "part2"}, dir);
  EXPECT_EQ(merged.code, 0) << merged.err;
  EXPECT_EQ(merged.out, Hill(Five, dir).out);
}

TEST(HillShards, AHugeSliceCountIsRefusedAndMissingSlicesAreToldInBrief) {
  HillDir dir;
  // A genuine, complete results file, in which the loop below changes nothing but the count.
  ASSERT_EQ(Hill(With({"--shard", "1/1", "--results", "whole"}, Four), dir).code, 0);
  const std::string whole = Contents(dir.path() / "whole");
  // The header is cut off before its line end. The rest, from that line end on, is put back
  // unchanged behind the new header.
  const size_t end = whole.find('\n');
  // From the largest signed 32-bit number down to 10001, the first value above the limit.
  for (long count : {2147483647L, 50000000L, 10001L}) {
    Json header = Json::parse(whole.substr(0, end));
    header["shard"]["count"] = count;
    dir.Write("big", header.dump() + whole.substr(end));
    ProgramResult r = Merge({"big"}, dir);
    // The count has to be refused while the header is read, before anything tries to go through
    // that many shards.
    EXPECT_EQ(r.code, 1) << count;
    EXPECT_EQ(r.err,
              "Results file big does not begin with a shard's header: its shard's \"count\" is not "
              "a number from 1 to 10000.\n");
  }
  ProgramResult refused = Hill(With({"--shard", "1/10001"}, Four), dir);
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err,
            "--shard: I/N expected, with 1 <= I <= N <= 10000: 1/10001\n"
            "Run with --help for more information.\n");

  // With only 2/9 present, eight shards are missing: the message names five (1, 3, 4, 5 and 6) and
  // counts 7, 8 and 9 as "3 more".
  ASSERT_EQ(Hill(With({"--shard", "2/9", "--results", "part2"}, Four), dir).code, 0);
  ProgramResult missing = Merge({"part2"}, dir);
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "Shards missing: 1/9, 3/9, 4/9, 5/9, 6/9 and 3 more.\n");
}

TEST(HillStore, APairKeepsItsResultsWhateverTheOrderOfTheCommandLine) {
  HillDir dir;
  ProgramResult first = Hill(With({"--db", "hill.db", "--format", "json"}, Four), dir);
  ASSERT_EQ(first.code, 0) << first.err;
  // As a renamed file moves in the order of a folder's names.
  const std::vector<std::string> reversed(Four.rbegin(), Four.rend());
  // Every pair is now asked for the other way round from how it was saved, and must still be
  // found.
  ProgramResult again = Hill(
      With({"--db", "hill.db", "--format", "json", "--rounds-log", "again.log"}, reversed), dir);
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(Contents(dir.path() / "again.log"), "");
  // A fresh run in the reversed order is the measure, so the stored wins must have been given to
  // the right sides.
  EXPECT_EQ(again.out, Hill(With({"--format", "json"}, reversed), dir).out);
  // Keyed by file, since a warrior's position in the report may change with the order of the
  // command line.
  std::map<std::string, Json> before;
  const Json firstReport = Json::parse(first.out), againReport = Json::parse(again.out);
  for (Json w : firstReport["warriors"]) before[w["file"]] = w;
  // Taken as a copy, because its rank is overwritten before the comparison.
  for (Json w : againReport["warriors"]) {
    // Ranks may differ where scores are equal: ties keep the command line's order.
    w["rank"] = before[w["file"]]["rank"];
    EXPECT_EQ(w, before[w["file"]]);
  }
}

// Runs SQL on the store at PATH through a connection of its own.
void Change(const std::filesystem::path& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // With no BEGIN in the SQL, SQLite commits each statement as it ends, so the next run of the
  // program sees the change.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

TEST(HillStore, AStoreChangedByHandOrDamagedIsRefusedWithAReason) {
  HillDir dir;
  ASSERT_EQ(Hill(With({"--db", "hill.db"}, Four), dir).code, 0);
  // Neither number can come from a match of 12 rounds, and the change is made to every stored
  // pair.
  Change(dir.path() / "hill.db", "UPDATE pairs SET wins1 = -5, wins2 = 1000000");
  ProgramResult edited = Hill(With({"--db", "hill.db"}, Four), dir);
  EXPECT_EQ(edited.code, 1);
  EXPECT_EQ(edited.out, "");
  // Compares the beginning alone, because the ties quoted at the end depend on how the rounds
  // went.
  EXPECT_TRUE(
      edited.err.starts_with("Result store hill.db holds a result of ./imp.red against "
                             "./dwarf4.red that is not one of 12 rounds (wins "))
      << edited.err;

  HillDir damaged;
  ASSERT_EQ(Hill(With({"--db", "hill.db"}, Four), damaged).code, 0);
  std::string bytes = Contents(damaged.path() / "hill.db");
  // Makes sure there is something behind the first 4096 bytes to damage, and keeps the subtraction
  // below from going under zero.
  ASSERT_GE(bytes.size(), 8192u);
  // Every page but the first, which names the tables.
  bytes.replace(4096, bytes.size() - 4096, std::string(bytes.size() - 4096, '\xff'));
  damaged.Write("hill.db", bytes);
  ProgramResult r = Hill(With({"--db", "hill.db"}, Four), damaged);
  EXPECT_EQ(r.code, 1);
  // The reason in the brackets is not compared, only the text around it.
  EXPECT_NE(r.err.find("Result store hill.db is damaged ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("`sqlite3 hill.db .recover` may save what it holds"), std::string::npos)
      << r.err;
}

TEST(HillStore, AStopEndsTheWaitForAnotherRunsLockWithWhatTheStoreHolds) {
  HillDir dir;
  ASSERT_EQ(Hill(With({"--db", "hill.db"}, Four), dir).code, 0);
  sqlite3* other = nullptr;
  sqlite3_open((dir.path() / "hill.db").c_str(), &other);
  // BEGIN IMMEDIATE takes the write lock at once. The program can still read the store but has to
  // wait before it can write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  RunOptions options;
  bool sent = false;
  // The signal waits for the message, so it arrives while the program is waiting for the lock and
  // not before.
  options.watchErr = [&sent](pid_t pid, const std::string& err) {
    if (!sent && err.find("Waiting for another run") != std::string::npos)
      sent = kill(pid, SIGINT) == 0;
  };
  ProgramResult r = Hill(With({"--db", "hill.db"}, Five), dir, options);
  // The lock is let go only after the program has ended, so the stop alone can have ended the
  // wait.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(sent);
  EXPECT_EQ(r.signal, SIGINT);
  EXPECT_EQ(r.err,
            "Waiting for another run to let go of the result store hill.db (Ctrl-C stops)...\n");
  // The store holds the 6 pairs among the first four warriors. The 4 pairs of the fifth were not
  // fought, and the standings say so.
  EXPECT_NE(r.out.find("Partial: 6 of 10 pairs finished\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace skarmix
