/*
 * Writes one shard's finished pairs as JSON lines and joins such files into the results of a whole
 * run. ResultsWriter puts out the header first, then a line for each pair added. ReadResults
 * checks each line by itself; MergeShards then checks the files against each other and each pair
 * against the run's pair list. A pair line holds only warrior indexes, so the header's warrior
 * order gives them meaning, and PairsOf must give the same order when fighting and when merging.
 */
#include "hill/results_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <utility>

#include "hill/json_bytes.h"
#include "hill/round_robin.h"

namespace skarmix {
namespace {

using nlohmann::json;

std::string ShardName(const Shard& shard) {
  return std::to_string(shard.index) + "/" + std::to_string(shard.count);
}

// A field of OBJECT that must be an integer in MIN..MAX.
std::optional<long> IntegerField(const json& object, const char* key, long min, long max) {
  // A missing key, a text or a number with a fraction or exponent (3.0) all give nullopt, so
  // callers word one message for every case.
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  // A number read from text is unsigned when it has no sign.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(max))
    return std::nullopt;
  // Reached only by values up to MAX or with a minus sign; a larger unsigned one would have turned
  // negative here and got a misleading range check.
  long value = it->get<long>();
  if (value < min || value > max) return std::nullopt;
  return value;
}

// What makes a first line no shard's header.
struct BadHeader {
  // The end of a sentence: ReadResults catches this and puts the file's name before it.
  std::string reason;
};

// The reference points into OBJECT, which must outlive it.
const json& ObjectField(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_object())
    throw BadHeader{where + " has no object \"" + key + "\""};
  return *it;
}

// DescribeRun stores names through JsonFromBytes; this is the way back to the bytes.
std::string TextField(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string())
    throw BadHeader{where + " has no text \"" + key + "\""};
  return BytesFromJson(it->get<std::string>());
}

// The count is read first because it bounds the index: with a count of 7, index 7 passes and 8 is
// refused.
Shard ShardField(const json& header) {
  const json& shard = ObjectField(header, "shard", "it");
  auto count = IntegerField(shard, "count", 1, MaxShards);
  if (!count)
    throw BadHeader{"its shard's \"count\" is not a number from 1 to " + std::to_string(MaxShards)};
  auto index = IntegerField(shard, "index", 1, *count);
  if (!index) throw BadHeader{"its shard's \"index\" is not a number from 1 to its count"};
  return Shard{static_cast<int>(*index), static_cast<int>(*count)};
}

// The settings as the JSON report names them, each with its row.
constexpr std::pair<const char*, NumericSettingRow> SettingKeys[] = {{"rounds", RoundsRow},
                                                                     {"cycles", CyclesRow},
                                                                     {"core_size", CoreSizeRow},
                                                                     {"max_proc", MaxProcRow},
                                                                     {"max_instr", MaxInstrRow}};

// Fills all of a RunDescription but the warriors' code and hashes. The hashes stay in the header's
// JSON, where MergeShards compares them.
RunDescription RunField(const json& header) {
  const json& run = ObjectField(header, "run", "it");
  RunDescription description;
  const json& settings = ObjectField(run, "settings", "its run");
  auto warriors = run.find("warriors");
  if (warriors == run.end() || !warriors->is_array() || warriors->size() < 2)
    throw BadHeader{"its run has no list of two or more \"warriors\""};
  // At least one warrior must be no challenger, so 5 warriors allow 0 to 4. The size was checked
  // above, which keeps this upper bound at 1 or more.
  auto challengers = IntegerField(run, "challengers", 0, static_cast<long>(warriors->size()) - 1);
  if (!challengers) throw BadHeader{"its run has no number of \"challengers\" below its warriors'"};
  for (const auto& [key, row] : SettingKeys) {
    const NumericSetting& setting = NumericSettings[row];
    auto value = IntegerField(settings, key, setting.Low, setting.HillHigh);
    if (!value)
      throw BadHeader{std::string("its setting \"") + key + "\" is not a number from " +
                      std::to_string(setting.Low) + " to " + std::to_string(setting.HillHigh)};
    // The row holds a pointer to the member it sets, so DescribeRun and this loop share one table
    // of keys.
    description.values.*setting.Value = *value;
  }
  // The seed may use all 64 bits, beyond what IntegerField's signed bounds can express, so it is
  // checked by its JSON type: a minus sign or a fraction is refused.
  auto seed = settings.find("seed");
  if (seed == settings.end() || !seed->is_number_unsigned())
    throw BadHeader{"its settings have no \"seed\" from 0 to 18446744073709551615"};
  description.seed = seed->get<uint64_t>();
  description.challengers = static_cast<int>(*challengers);
  // Kept in file order, since pair lines refer to warriors by position from 0. Messages count them
  // from 1.
  for (const json& entry : *warriors) {
    const std::string where = "its warrior " + std::to_string(description.warriors.size() + 1);
    if (!entry.is_object()) throw BadHeader{where + " is not an object"};
    HillWarrior warrior;
    warrior.File = TextField(entry, "file", where);
    warrior.Name = TextField(entry, "name", where);
    warrior.Author = TextField(entry, "author", where);
    description.warriors.push_back(std::move(warrior));
  }
  return description;
}

// Eight members, and eight required keys below, leave no room for an unknown key. Indexes are held
// within the warrior list, so PairName can use them unchecked; with 6 warriors they run from 0 to
// 5.
std::optional<PairResult> PairLine(const json& line, int warriors) {
  if (!line.is_object() || line.size() != 8) return std::nullopt;
  auto warrior1 = IntegerField(line, "warrior1", 0, warriors - 1);
  auto warrior2 = IntegerField(line, "warrior2", 0, warriors - 1);
  auto wins1 = IntegerField(line, "wins1", 0, INT32_MAX);
  auto wins2 = IntegerField(line, "wins2", 0, INT32_MAX);
  auto ties = IntegerField(line, "ties", 0, INT32_MAX);
  auto cyclesRun = IntegerField(line, "cycles_run", 0, INT64_MAX);
  auto firstWin1 = IntegerField(line, "first_win1", 0, INT32_MAX);
  auto firstWin2 = IntegerField(line, "first_win2", 0, INT32_MAX);
  if (!warrior1 || !warrior2 || !wins1 || !wins2 || !ties || !cyclesRun || !firstWin1 || !firstWin2)
    return std::nullopt;
  return PairResult{{static_cast<int>(*warrior1), static_cast<int>(*warrior2)},
                    *wins1,
                    *wins2,
                    *ties,
                    *cyclesRun,
                    *firstWin1,
                    *firstWin2};
}

// A first win names a round within the pair's, exactly when there are wins;
// every round ran at least one cycle and at most the limit.
bool PairAddsUp(const PairResult& pair, const NumericValues& values) {
  // For 100 rounds of at most 80000 cycles, wins of 61 and 12 with 27 ties add up, and the cycles
  // run must lie between 100 and 8000000.
  const long rounds = values.Rounds;
  auto firstWinFits = [rounds](long wins, long first) {
    return wins == 0 ? first == 0 : first >= 1 && first <= rounds;
  };
  return pair.wins1 + pair.wins2 + pair.ties == rounds &&
         firstWinFits(pair.wins1, pair.firstWin1) && firstWinFits(pair.wins2, pair.firstWin2) &&
         pair.cyclesRun >= rounds && pair.cyclesRun <= rounds * values.Cycles;
}

// The settings without the seed, to tell other settings from another seed.
json SettingsBesideSeed(const json& run) {
  // Works on a copy, so the shard's header keeps its seed.
  json settings = run["settings"];
  settings.erase("seed");
  return settings;
}

// What is left is the warriors, with their hashes, and the number of challengers; a difference in
// either is reported as other warriors.
json RunBesideSettings(json run) {
  run.erase("settings");
  return run;
}

std::string PairName(const RunDescription& run, const Pairing& pairing) {
  return run.warriors[pairing.warrior1].File + " against " + run.warriors[pairing.warrior2].File;
}

}  // namespace

// MergeShards compares this JSON between files, so whatever is added here must be the same for
// every shard of a run.
json DescribeRun(const RunDescription& run) {
  json settings;
  for (const auto& [key, row] : SettingKeys) settings[key] = run.values.*NumericSettings[row].Value;
  settings["seed"] = run.seed;
  json warriors = json::array();
  for (const HillWarrior& w : run.warriors) {
    // Sixteen hex digits and the closing NUL. Leading zeros are kept, so a hash of 0x1f is written
    // as "000000000000001f".
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(w.Hash));
    warriors.push_back({{"file", JsonFromBytes(w.File)},
                        {"name", JsonFromBytes(w.Name)},
                        {"author", JsonFromBytes(w.Author)},
                        {"hash", hash}});
  }
  return {{"settings", settings}, {"warriors", warriors}, {"challengers", run.challengers}};
}

// A pair's position in this list decides its shard, so another order would make existing files
// unmergeable.
std::vector<Pairing> PairsOf(const RunDescription& run) {
  int count = static_cast<int>(run.warriors.size());
  return run.challengers > 0 ? ChallengePairs(count, run.challengers) : AllPairs(count);
}

ResultsWriter::ResultsWriter(ResultsOutput out, const RunDescription& run, const Shard& shard)
    : out_(std::move(out)) {
  json header = {{"shard", {{"index", shard.index}, {"count", shard.count}}},
                 {"run", DescribeRun(run)}};
  // Without an indent, dump gives a single line and escapes line breaks inside names, which
  // reading line by line depends on.
  out_(header.dump() + "\n");
}

void ResultsWriter::Add(const PairResult& pair) {
  // PairLine expects exactly these keys: one added or renamed here must change there too.
  json line = {{"warrior1", pair.pairing.warrior1},
               {"warrior2", pair.pairing.warrior2},
               {"wins1", pair.wins1},
               {"wins2", pair.wins2},
               {"ties", pair.ties},
               {"cycles_run", pair.cyclesRun},
               {"first_win1", pair.firstWin1},
               {"first_win2", pair.firstWin2}};
  out_(line.dump() + "\n");
}

ShardResults ReadResults(const std::string& path) {
  // Asked before opening, since a stream can open a folder on some systems and fail only when
  // read, which would look like an empty file.
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw ResultsError("Results file " + path + " is a folder.");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ResultsError("Results file " + path + ": " + std::strerror(errno) + ".");
  ShardResults results;
  results.file = path;
  std::string text;
  // Blank lines count too, so that a message's number matches what an editor shows.
  int number = 0;
  bool header = false;
  while (std::getline(in, text)) {
    ++number;
    // A blank line, as an editor may leave at the end, holds nothing.
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    // With exceptions off, broken JSON gives a discarded value. That is no object, so it is
    // refused below as a header or as a pair, as a line cut short would be.
    json line = json::parse(text, nullptr, false);
    if (!header) {
      try {
        if (!line.is_object()) throw BadHeader{"it is not a JSON object"};
        results.shard = ShardField(line);
        results.run = RunField(line);
      } catch (const BadHeader& bad) {
        throw ResultsError("Results file " + path +
                           " does not begin with a shard's header: " + bad.reason + ".");
      }
      // Kept as read, so that merging also compares what RunField does not take over, such as the
      // hashes.
      results.header = line["run"];
      header = true;
      continue;
    }
    std::optional<PairResult> pair = PairLine(line, static_cast<int>(results.run.warriors.size()));
    if (!pair)
      throw ResultsError("Results file " + path + " line " + std::to_string(number) +
                         ": not a pair's result.");
    // Repeated pairs and pairs of another shard are accepted here; MergeShards refuses them.
    results.pairs.push_back(*pair);
  }
  if (!header) throw ResultsError("Results file " + path + " is empty.");
  return results;
}

std::vector<PairResult> MergeShards(const std::vector<ShardResults>& shards) {
  if (shards.empty()) throw ResultsError("No results files to merge.");
  const ShardResults& first = shards.front();
  std::vector<const ShardResults*> slices(first.shard.count, nullptr);
  for (const ShardResults& s : shards) {
    if (SettingsBesideSeed(s.header) != SettingsBesideSeed(first.header))
      throw ResultsError(s.file + " was fought with other settings than " + first.file + ".");
    if (s.run.seed != first.run.seed)
      throw ResultsError(s.file + " was fought with another seed than " + first.file + ".");
    if (RunBesideSettings(s.header) != RunBesideSettings(first.header))
      throw ResultsError(s.file + " was fought by other warriors than " + first.file + ".");
    if (s.shard.count != first.shard.count)
      throw ResultsError(s.file + " is shard " + ShardName(s.shard) + ", " + first.file +
                         " one of " + std::to_string(first.shard.count) + ".");
    // A reference to the slot, so that the assignment below fills it. The index fits because
    // ShardField held it to its own count, and that count was just found equal to the first's.
    const ShardResults*& slice = slices[s.shard.index - 1];
    if (slice)
      throw ResultsError(slice->file + " and " + s.file + " both hold shard " + ShardName(s.shard) +
                         ".");
    slice = &s;
  }
  // The first few missing slices are named, the rest counted.
  constexpr int Named = 5;
  // With 8 shards missing, five are named and "and 3 more" follows.
  std::string missing;
  int count = 0;
  for (int i = 0; i < first.shard.count; ++i)
    if (!slices[i] && ++count <= Named)
      missing += (missing.empty() ? "" : ", ") + ShardName({i + 1, first.shard.count});
  if (count > Named) missing += " and " + std::to_string(count - Named) + " more";
  if (count > 0) throw ResultsError("Shards missing: " + missing + ".");

  const RunDescription& run = first.run;
  const std::vector<Pairing> pairs = PairsOf(run);
  // From a pairing to its position in the run, so lines may stand in a file in any order. The key
  // is ordered: 0 against 3 is not 3 against 0.
  std::map<std::pair<int, int>, size_t> order;
  for (size_t p = 0; p < pairs.size(); ++p)
    order.emplace(std::pair(pairs[p].warrior1, pairs[p].warrior2), p);
  std::vector<std::optional<PairResult>> merged(pairs.size());
  for (const ShardResults& s : shards) {
    for (const PairResult& pair : s.pairs) {
      // The indexes were checked against this file's own warriors, and the header comparison above
      // showed those to be the same as the first file's.
      std::string name = PairName(run, pair.pairing);
      auto it = order.find({pair.pairing.warrior1, pair.pairing.warrior2});
      if (it == order.end() || !InShard(it->second, s.shard))
        throw ResultsError(s.file + " holds " + name + ", not a pair of shard " +
                           ShardName(s.shard) + ".");
      if (merged[it->second]) throw ResultsError(s.file + " holds " + name + " twice.");
      if (!PairAddsUp(pair, run.values))
        throw ResultsError(s.file + ": " + name + " does not add up to " +
                           std::to_string(run.values.Rounds) + " rounds.");
      merged[it->second] = pair;
    }
  }
  std::vector<PairResult> results;
  for (size_t p = 0; p < pairs.size(); ++p) {
    if (!merged[p]) {
      // Pairs are dealt to shards in turn: with 7 shards, position 9 belongs to slot 2, which is
      // shard 3/7. Every slot is filled by now, so the pointer is not null.
      const ShardResults& s = *slices[p % first.shard.count];
      throw ResultsError(s.file + " does not hold every pair of shard " + ShardName(s.shard) +
                         ": that shard did not finish.");
    }
    results.push_back(*merged[p]);
  }
  return results;
}

}  // namespace skarmix
