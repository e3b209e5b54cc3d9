// Shard slices, shard result files and the checks of their merge.
#include "hill/results_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hill/output_file.h"
#include "support/temp_dir.h"

namespace skarmix {
namespace {

using nlohmann::json;
using test::TempDir;

// A slice is written index/count, counted from 1: the index lies in 1 to count, and the count goes
// no higher than 10000. Whatever breaks that, or has more than the two plain numbers and the
// slash, gives nullopt rather than a nearest guess.
TEST(Shard, ParsesOnlyASliceOfAWhole) {
  // The extra parentheses are needed: the preprocessor does not group by braces, so the comma in
  // Shard{1, 1} would otherwise split the macro's arguments.
  EXPECT_EQ(ParseShard("1/1"), (Shard{1, 1}));
  EXPECT_EQ(ParseShard("3/7"), (Shard{3, 7}));
  EXPECT_EQ(ParseShard("10000/10000"), (Shard{10000, 10000}));
  // Signs, spaces and trailing text are refused even where the numbers would fit. 1/10001 is just
  // past the largest count accepted above, and the eleven-digit numbers are too big for a 32-bit
  // int.
  for (const char* bad : {"", "1", "0/3", "4/3", "1/0", "-1/3", "+1/3", "1/3x", "1//3", "a/b",
                          "1 /3", "99999999999/99999999999", "1/10001", "1/-3"})
    EXPECT_EQ(ParseShard(bad), std::nullopt) << bad;
}

// Pairs are dealt round by their place in the run's pair list, so slices can be fought apart
// without talking to each other. Pair 4 of three slices goes to slice 4 % 3 + 1 = 2.
TEST(Shard, DealsEveryPairToExactlyOneSlice) {
  for (int count : {1, 3, 7}) {
    // Ten pairs do not divide evenly by 3 or 7, so slices of unequal length are covered too. A
    // pair that no slice takes keeps its 0, which matches no expected owner.
    std::vector<int> owners(10, 0);
    for (int index = 1; index <= count; ++index)
      for (size_t pair = 0; pair < owners.size(); ++pair)
        if (InShard(pair, {index, count})) owners[pair] += index;
    for (size_t pair = 0; pair < owners.size(); ++pair)
      EXPECT_EQ(owners[pair], static_cast<int>(pair % count) + 1) << pair << " of " << count;
  }
}

// A hill of three; its pairs are 0-1, 0-2 and 1-2.
RunDescription MakeRun(uint64_t seed = 5, long rounds = 10) {
  // Seed and rounds are the parameters because the merge tests need runs that differ in just one
  // of them.
  RunDescription run;
  for (const char* file : {"imp.red", "dwarf.red", "paper.red"}) {
    HillWarrior w;
    w.File = file;
    w.Name = std::string("The ") + file;
    run.warriors.push_back(w);
  }
  // Filled by position: the third value is Cycles and the fourth Rounds. The pair results below
  // are made to fit these numbers, so a change here needs a change there.
  run.values = {8000, 8000, 80000, rounds, 100};
  run.seed = seed;
  return run;
}

// Writes the shard with the given pairs through the writer and reads it back.
ShardResults WriteShard(const TempDir& dir, const std::string& name, Shard shard,
                        const std::vector<PairResult>& pairs,
                        const RunDescription& run = MakeRun()) {
  std::string path = (dir.path() / name).string();
  {
    // The inner block matters: writer and file are destroyed at its end, the writer first as it
    // was made last, and only then is the path read back. The writer knows the file only through
    // the callback it gets for its lines.
    OutputFile file(OutputTarget{"Can't write " + name, path, false, {}});
    ResultsWriter writer([&file](std::string_view line) { file.Write(line); }, run, shard);
    for (const PairResult& p : pairs) writer.Add(p);
  }
  return ReadResults(path);
}

// wins1, wins2, ties, cycles run, first wins of warrior 1 and 2.
const PairResult P01{{0, 1}, 7, 2, 1, 5000, 1, 3};
// The least a run of ten rounds can hold: ten cycles, one for each round. Warrior 1 has no win, so
// its first win is 0.
const PairResult P02{{0, 2}, 0, 10, 0, 10, 0, 1};
// 3 + 3 + 4 makes the 10 rounds, and 400000 cycles lie between the least, 10, and the most, 10 *
// 80000 = 800000. The merge cases push one of these numbers at a time out of its range.
const PairResult P12{{1, 2}, 3, 3, 4, 400000, 2, 1};

// P12 with CHANGE made to it.
PairResult Changed(const std::function<void(PairResult&)>& change) {
  // Works on a copy, so the shared constant stays whole for the other cases.
  PairResult pair = P12;
  change(pair);
  return pair;
}

// The results as text, to compare in one line.
std::string Text(const std::vector<PairResult>& pairs) {
  // P02, for one, becomes "0-2:0/10/0/10/0/1 ". The order of the pairs shows in the text, so
  // comparing two texts checks the order as well as the numbers.
  std::string text;
  for (const PairResult& p : pairs)
    text += std::to_string(p.pairing.warrior1) + "-" + std::to_string(p.pairing.warrior2) + ":" +
            std::to_string(p.wins1) + "/" + std::to_string(p.wins2) + "/" + std::to_string(p.ties) +
            "/" + std::to_string(p.cyclesRun) + "/" + std::to_string(p.firstWin1) + "/" +
            std::to_string(p.firstWin2) + " ";
  return text;
}

TEST(ResultsFile, ReadsBackWhatWasWritten) {
  TempDir dir;
  // The largest seed shows that it stays an unsigned 64-bit integer on its way through JSON; a
  // double would round it to 2^64.
  RunDescription run = MakeRun(UINT64_MAX);
  run.challengers = 1;
  // Names are bytes: not always UTF-8, nor free of quotes.
  run.warriors[1].Name = "D\xe9j\xe0 \"vu\"";
  // 0x81 can only continue a UTF-8 character and 0xff does not occur in UTF-8 at all, so the
  // author comes back only if its bytes are encoded for JSON and decoded on reading.
  run.warriors[1].Author = "\x81\xff";
  // Slice 2/3 is the right one for P02: it is pair 1 of the run, and 1 % 3 + 1 = 2.
  ShardResults r = WriteShard(dir, "a.jsonl", {2, 3}, {P02}, run);
  EXPECT_EQ(r.file, (dir.path() / "a.jsonl").string());
  // The header kept is the run's description alone; the slice is held apart in shard, since it
  // differs between files of the same run.
  EXPECT_EQ(r.header, DescribeRun(run));
  EXPECT_EQ(r.shard, (Shard{2, 3}));
  EXPECT_EQ(r.run.seed, UINT64_MAX);
  EXPECT_EQ(r.run.challengers, 1);
  EXPECT_EQ(r.run.values.Rounds, 10);
  EXPECT_EQ(r.run.values.Cycles, 80000);
  ASSERT_EQ(r.run.warriors.size(), 3u);
  EXPECT_EQ(r.run.warriors[1].File, "dwarf.red");
  EXPECT_EQ(r.run.warriors[1].Name, run.warriors[1].Name);
  EXPECT_EQ(r.run.warriors[1].Author, run.warriors[1].Author);
  EXPECT_EQ(Text(r.pairs), Text({P02}));
}

TEST(ResultsFile, RefusesWhatIsNotAResultsFile) {
  const std::string header =
      "{\"shard\":{\"index\":1,\"count\":1},\"run\":" + DescribeRun(MakeRun()).dump() + "}";
  const std::string Line =
      R"({"warrior1":0,"warrior2":1,"wins1":1,"wins2":0,"ties":0,"cycles_run":9,)"
      R"("first_win1":1,"first_win2":0})";
  // Starts from a valid run and spoils one thing, so the message can only come from that change.
  auto withRun = [](const std::function<void(json&)>& change) {
    json run = DescribeRun(MakeRun());
    change(run);
    return json{{"shard", {{"index", 1}, {"count", 1}}}, {"run", run}}.dump();
  };
  struct Case {
    std::string text;
    std::string message;  // after "Results file PATH"
  } cases[] = {
      {"", " is empty."},
      {"{}\n", " does not begin with a shard's header: it has no object \"shard\"."},
      {"not json\n", " does not begin with a shard's header: it is not a JSON object."},
      {R"({"shard":{"index":2,"count":1},"run":{"settings":{},"warriors":[]}})",
       " does not begin with a shard's header: its shard's \"index\" is not a number from 1 to its "
       "count."},
      {withRun([](json& r) { r.erase("warriors"); }),
       " does not begin with a shard's header: its run has no list of two or more \"warriors\"."},
      {withRun([](json& r) { r["settings"]["rounds"] = 0; }),
       " does not begin with a shard's header: its setting \"rounds\" is not a number from 1 to "
       "100000."},
      {withRun([](json& r) { r["settings"]["seed"] = -1; }),
       " does not begin with a shard's header: its settings have no \"seed\" from 0 to "
       "18446744073709551615."},
      {withRun([](json& r) { r["warriors"][0]["name"] = 7; }),
       " does not begin with a shard's header: its warrior 1 has no text \"name\"."},
      {withRun([](json& r) {
         // After the first erase the third warrior moves up to place 1, so the same call again
         // removes it and leaves one warrior, too few for a hill.
         r["warriors"].erase(1);
         r["warriors"].erase(1);
       }),
       " does not begin with a shard's header: its run has no list of two or more \"warriors\"."},
      {withRun([](json& r) { r.erase("challengers"); }),
       " does not begin with a shard's header: its run has no number of \"challengers\" below its "
       "warriors'."},
      {header + "\n" + Line + "\n{\"warrior1\":0", " line 3: not a pair's result."},
      {header + "\n" + R"({"warrior1":0,"warrior2":3,"wins1":1,"wins2":0,"ties":0})",
       " line 2: not a pair's result."},
      {header + "\n" + R"({"warrior1":0,"warrior2":1,"wins1":-1,"wins2":0,"ties":0})",
       " line 2: not a pair's result."},
      {header + "\n" + R"({"warrior1":0,"warrior2":1,"wins1":1.5,"wins2":0,"ties":0})",
       " line 2: not a pair's result."},
      {header + "\n" + R"({"warrior1":0,"warrior2":1,"wins1":1,"wins2":0})",
       " line 2: not a pair's result."},
      // A hill's line of an earlier version, without the cycles and first wins.
      {header + "\n" + R"({"warrior1":0,"warrior2":1,"wins1":1,"wins2":0,"ties":0})",
       " line 2: not a pair's result."},
      {header + "\n" + Line.substr(0, Line.size() - 1) + R"(,"more":1})",
       " line 2: not a pair's result."},
      {header + "\n" + R"({"warrior1":0,"warrior2":1,"wins1":1,"wins2":0,"ties":0,)" +
           R"("cycles_run":-3,"first_win1":1,"first_win2":0})",
       " line 2: not a pair's result."},
      {"\n \n", " is empty."},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::string path = dir.Write("shard.jsonl", c.text);
    // Only ResultsError is caught: an exception of another type, such as one from the JSON
    // library, would fail the test instead of passing for a refusal.
    try {
      ReadResults(path);
      ADD_FAILURE() << c.text << ": read";
    } catch (const ResultsError& e) {
      EXPECT_EQ(e.what(), "Results file " + path + c.message) << c.text;
    }
  }
  // A file that can't be found is reported by the same type, so a caller needs just one handler.
  EXPECT_THROW(ReadResults((dir.path() / "none.jsonl").string()), ResultsError);
}

TEST(ResultsFile, MergesAllSlicesInTheRunsPairOrder) {
  TempDir dir;
  // Both the files and the pairs inside "a" are given out of order, so the expected order can't
  // come from just joining them. Of two slices, the first holds pairs 0 and 2 (P01, P12) and the
  // second pair 1 (P02).
  std::vector<ShardResults> shards = {WriteShard(dir, "b", {2, 2}, {P02}),
                                      WriteShard(dir, "a", {1, 2}, {P12, P01})};
  EXPECT_EQ(Text(MergeShards(shards)), Text({P01, P02, P12}));
}

TEST(ResultsFile, MergeRefusesShardsThatAreNotOneWholeRun) {
  TempDir dir;
  auto path = [&](const char* name) { return (dir.path() / name).string(); };
  struct Case {
    const char* name;
    // Read into memory while the table is built, one after the other, so the cases can reuse the
    // names "a" and "b" though each write replaces the file before it.
    std::vector<ShardResults> shards;
    // The checks of a pair's own numbers (sum, first wins, cycles) share the message about rounds
    // that do not add up; the case's name tells which of them is meant.
    std::string message;
  } cases[] = {
      {"other settings",
       {WriteShard(dir, "a", {1, 2}, {P01, P12}),
        WriteShard(dir, "b", {2, 2}, {P02}, MakeRun(5, 20))},
       path("b") + " was fought with other settings than " + path("a") + "."},
      {"other seed",
       {WriteShard(dir, "a", {1, 2}, {P01, P12}), WriteShard(dir, "b", {2, 2}, {P02}, MakeRun(6))},
       path("b") + " was fought with another seed than " + path("a") + "."},
      {"other warriors",
       {WriteShard(dir, "a", {1, 2}, {P01, P12}), WriteShard(dir, "b", {2, 2}, {P02},
                                                             [] {
                                                               RunDescription r = MakeRun();
                                                               // File and name stay the same and only the hash
                                                               // differs, so warriors must be told apart by more
                                                               // than what they are called.
                                                               r.warriors[2].Hash = 1;
                                                               return r;
                                                             }())},
       path("b") + " was fought by other warriors than " + path("a") + "."},
      {"other number of slices",
       {WriteShard(dir, "a", {1, 2}, {P01, P12}), WriteShard(dir, "b", {2, 3}, {P02})},
       path("b") + " is shard 2/3, " + path("a") + " one of 2."},
      {"overlapping",
       {WriteShard(dir, "a", {1, 2}, {P01, P12}), WriteShard(dir, "b", {1, 2}, {P01, P12})},
       path("a") + " and " + path("b") + " both hold shard 1/2."},
      {"missing", {WriteShard(dir, "a", {2, 4}, {P02})}, "Shards missing: 1/4, 3/4, 4/4."},
      {"stopped before the end",
       {WriteShard(dir, "a", {1, 2}, {P01}), WriteShard(dir, "b", {2, 2}, {P02})},
       path("a") + " does not hold every pair of shard 1/2: that shard did not finish."},
      {"a pair of another slice",
       {WriteShard(dir, "a", {1, 2}, {P01, P12, P02}), WriteShard(dir, "b", {2, 2}, {P02})},
       path("a") + " holds imp.red against paper.red, not a pair of shard 1/2."},
      {"a pair the run does not have",
       {WriteShard(dir, "a", {1, 1}, {P01, P02, P12, PairResult{{1, 0}, 10, 0, 0, 10, 1, 0}})},
       path("a") + " holds dwarf.red against imp.red, not a pair of shard 1/1."},
      {"a pair twice",
       {WriteShard(dir, "a", {1, 1}, {P01, P02, P01, P12})},
       path("a") + " holds imp.red against dwarf.red twice."},
      {"rounds that do not add up",
       {WriteShard(dir, "a", {1, 1}, {P01, P02, Changed([](PairResult& p) { p.ties = 3; })})},
       path("a") + ": dwarf.red against paper.red does not add up to 10 rounds."},
      {"a first win without wins",
       {WriteShard(dir, "a", {1, 1}, {P01, P02, Changed([](PairResult& p) {
                                        // With seven ties the sum is still 0 + 3 + 7 = 10, which
                                        // leaves the first win in round 2 as the only thing wrong.
                                        p.wins1 = 0;
                                        p.ties = 7;
                                      })})},
       path("a") + ": dwarf.red against paper.red does not add up to 10 rounds."},
      {"wins without a first",
       {WriteShard(dir, "a", {1, 1}, {P01, P02, Changed([](PairResult& p) { p.firstWin2 = 0; })})},
       path("a") + ": dwarf.red against paper.red does not add up to 10 rounds."},
      {"a first win after the last round",
       {WriteShard(dir, "a", {1, 1}, {P01, P02, Changed([](PairResult& p) { p.firstWin1 = 11; })})},
       path("a") + ": dwarf.red against paper.red does not add up to 10 rounds."},
      {"more cycles than the rounds allow",
       {WriteShard(dir, "a", {1, 1},
                   {P01, P02, Changed([](PairResult& p) { p.cyclesRun = 800001; })})},
       path("a") + ": dwarf.red against paper.red does not add up to 10 rounds."},
      {"a round of no cycle",
       {WriteShard(dir, "a", {1, 1}, {P01, P02, Changed([](PairResult& p) { p.cyclesRun = 9; })})},
       path("a") + ": dwarf.red against paper.red does not add up to 10 rounds."},
  };
  for (const Case& c : cases) {
    try {
      MergeShards(c.shards);
      ADD_FAILURE() << c.name << ": merged";
    } catch (const ResultsError& e) {
      EXPECT_EQ(e.what(), c.message) << c.name;
    }
  }
}

}  // namespace
}  // namespace skarmix
