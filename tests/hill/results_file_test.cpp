// Shard slices, shard result files and the checks of their merge.
#include "hill/results_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace skarmix {
namespace {

using nlohmann::json;
using test::TempDir;

TEST(Shard, ParsesOnlyASliceOfAWhole) {
  EXPECT_EQ(ParseShard("1/1"), (Shard{1, 1}));
  EXPECT_EQ(ParseShard("3/7"), (Shard{3, 7}));
  for (const char* bad : {"", "1", "0/3", "4/3", "1/0", "-1/3", "+1/3", "1/3x", "1//3", "a/b", "1 /3",
                          "99999999999/99999999999"})
    EXPECT_EQ(ParseShard(bad), std::nullopt) << bad;
}

TEST(Shard, DealsEveryPairToExactlyOneSlice) {
  for (int count : {1, 3, 7}) {
    std::vector<int> owners(10, 0);
    for (int index = 1; index <= count; ++index)
      for (size_t pair = 0; pair < owners.size(); ++pair)
        if (InShard(pair, {index, count})) owners[pair] += index;
    for (size_t pair = 0; pair < owners.size(); ++pair)
      EXPECT_EQ(owners[pair], static_cast<int>(pair % count) + 1) << pair << " of " << count;
  }
}

// The pairs of a hill of three, in its pair order.
const std::vector<std::pair<int, int>> Pairs = {{0, 1}, {0, 2}, {1, 2}};

json MakeRun(int seed = 5, int rounds = 10) {
  return {{"settings", {{"rounds", rounds}, {"cycles", 80000}, {"seed", seed}}},
          {"warriors", {{{"file", "imp.red"}}, {{"file", "dwarf.red"}}, {{"file", "paper.red"}}}}};
}

// Writes the shard with the given pairs through the writer and reads it back.
ShardResults WriteShard(const TempDir& dir, const std::string& name, Shard shard,
                        const std::vector<ShardPair>& pairs, const json& run = MakeRun()) {
  std::string path = (dir.path() / name).string();
  {
    ResultsWriter writer(path, run, shard);
    for (const ShardPair& p : pairs) writer.Add(p);
  }
  return ReadResults(path);
}

const ShardPair P01{0, 1, {7, 2, 1}};
const ShardPair P02{0, 2, {0, 10, 0}};
const ShardPair P12{1, 2, {3, 3, 4}};

TEST(ResultsFile, ReadsBackWhatWasWritten) {
  TempDir dir;
  ShardResults r = WriteShard(dir, "a.jsonl", {2, 3}, {P02});
  EXPECT_EQ(r.file, (dir.path() / "a.jsonl").string());
  EXPECT_EQ(r.run, MakeRun());
  EXPECT_EQ(r.shard, (Shard{2, 3}));
  EXPECT_EQ(r.pairs, std::vector<ShardPair>{P02});
}

TEST(ResultsFile, RefusesWhatIsNotAResultsFile) {
  const std::string header = R"({"shard":{"index":1,"count":1},"run":{"settings":{},"warriors":[{},{}]}})";
  struct Case {
    std::string text;
    std::string message;  // after "Results file PATH"
  } cases[] = {
      {"", " is empty."},
      {"{}\n", " does not begin with a shard's header."},
      {"not json\n", " does not begin with a shard's header."},
      {R"({"shard":{"index":2,"count":1},"run":{"settings":{},"warriors":[]}})", " does not begin with a shard's header."},
      {R"({"shard":{"index":1,"count":1},"run":{"settings":{}}})", " does not begin with a shard's header."},
      {header + "\n" + R"({"warrior1":0,"warrior2":1,"wins1":1,"wins2":0,"ties":0})" + "\n{\"warrior1\":0",
       " line 3: not a pair's result."},
      {header + "\n" + R"({"warrior1":0,"warrior2":2,"wins1":1,"wins2":0,"ties":0})", " line 2: not a pair's result."},
      {header + "\n" + R"({"warrior1":0,"warrior2":1,"wins1":-1,"wins2":0,"ties":0})", " line 2: not a pair's result."},
      {header + "\n" + R"({"warrior1":0,"warrior2":1,"wins1":1.5,"wins2":0,"ties":0})", " line 2: not a pair's result."},
      {header + "\n" + R"({"warrior1":0,"warrior2":1,"wins1":1,"wins2":0})", " line 2: not a pair's result."},
      {header + "\n\n", " line 2: not a pair's result."},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::string path = dir.Write("shard.jsonl", c.text);
    try {
      ReadResults(path);
      ADD_FAILURE() << c.text << ": read";
    } catch (const ResultsError& e) {
      EXPECT_EQ(e.what(), "Results file " + path + c.message) << c.text;
    }
  }
  EXPECT_THROW(ReadResults((dir.path() / "none.jsonl").string()), ResultsError);
}

TEST(ResultsFile, MergesAllSlicesInTheRunsPairOrder) {
  TempDir dir;
  std::vector<ShardResults> shards = {WriteShard(dir, "b", {2, 2}, {P02}),
                                      WriteShard(dir, "a", {1, 2}, {P12, P01})};
  EXPECT_EQ(MergeShards(shards, Pairs), (std::vector<PairCounts>{P01.counts, P02.counts, P12.counts}));
}

TEST(ResultsFile, MergeRefusesShardsThatAreNotOneWholeRun) {
  TempDir dir;
  auto path = [&](const char* name) { return (dir.path() / name).string(); };
  struct Case {
    const char* name;
    std::vector<ShardResults> shards;
    std::string message;
  } cases[] = {
      {"other settings",
       {WriteShard(dir, "a", {1, 2}, {P01, P12}), WriteShard(dir, "b", {2, 2}, {P02}, MakeRun(5, 20))},
       path("b") + " was fought with other settings than " + path("a") + "."},
      {"other seed",
       {WriteShard(dir, "a", {1, 2}, {P01, P12}), WriteShard(dir, "b", {2, 2}, {P02}, MakeRun(6))},
       path("b") + " was fought with another seed than " + path("a") + "."},
      {"other warriors",
       {WriteShard(dir, "a", {1, 2}, {P01, P12}),
        WriteShard(dir, "b", {2, 2}, {P02}, [] { json r = MakeRun(); r["warriors"][2]["file"] = "x.red"; return r; }())},
       path("b") + " was fought by other warriors than " + path("a") + "."},
      {"other number of slices",
       {WriteShard(dir, "a", {1, 2}, {P01, P12}), WriteShard(dir, "b", {2, 3}, {P02})},
       path("b") + " is shard 2/3, " + path("a") + " one of 2."},
      {"overlapping",
       {WriteShard(dir, "a", {1, 2}, {P01, P12}), WriteShard(dir, "b", {1, 2}, {P01, P12})},
       path("a") + " and " + path("b") + " both hold shard 1/2."},
      {"missing",
       {WriteShard(dir, "a", {2, 4}, {P02})},
       "Shards missing: 1/4, 3/4, 4/4."},
      {"stopped before the end",
       {WriteShard(dir, "a", {1, 2}, {P01}), WriteShard(dir, "b", {2, 2}, {P02})},
       path("a") + " does not hold every pair of shard 1/2: that shard did not finish."},
      {"a pair of another slice",
       {WriteShard(dir, "a", {1, 2}, {P01, P12, P02}), WriteShard(dir, "b", {2, 2}, {P02})},
       path("a") + " holds imp.red against paper.red, not a pair of shard 1/2."},
      {"a pair the run does not have",
       {WriteShard(dir, "a", {1, 1}, {P01, P02, P12, ShardPair{1, 0, {10, 0, 0}}})},
       path("a") + " holds dwarf.red against imp.red, not a pair of shard 1/1."},
      {"a pair twice",
       {WriteShard(dir, "a", {1, 1}, {P01, P02, P01, P12})},
       path("a") + " holds imp.red against dwarf.red twice."},
      {"rounds that do not add up",
       {WriteShard(dir, "a", {1, 1}, {P01, P02, ShardPair{1, 2, {3, 3, 3}}})},
       path("a") + ": dwarf.red against paper.red does not add up to 10 rounds."},
  };
  for (const Case& c : cases) {
    try {
      MergeShards(c.shards, Pairs);
      ADD_FAILURE() << c.name << ": merged";
    } catch (const ResultsError& e) {
      EXPECT_EQ(e.what(), c.message) << c.name;
    }
  }
}

}  // namespace
}  // namespace skarmix
