#include "hill/results_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <utility>

#include "hill/round_robin.h"

namespace skarmix {
namespace {

using nlohmann::json;

std::string ShardName(const Shard& shard) {
  return std::to_string(shard.index) + "/" + std::to_string(shard.count);
}

// Names and file names are bytes, not always UTF-8, and JSON holds only
// UTF-8: each byte goes as the character of its code, so every name comes
// back from the file as it was.
std::string BytesAsText(const std::string& bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else {
      text += static_cast<char>(0xc0 | byte >> 6);
      text += static_cast<char>(0x80 | (byte & 0x3f));
    }
  }
  return text;
}

std::optional<std::string> TextAsBytes(const std::string& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = text[i];
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if ((c == 0xc2 || c == 0xc3) && i + 1 < text.size()) {
      bytes += static_cast<char>((c & 0x03) << 6 | (text[++i] & 0x3f));
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

// A field of OBJECT that must be an integer in MIN..MAX.
std::optional<long> IntegerField(const json& object, const char* key, long min, long max) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  // A number read from text is unsigned when it has no sign.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(max))
    return std::nullopt;
  long value = it->get<long>();
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<std::string> TextField(const json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return TextAsBytes(it->get<std::string>());
}

std::optional<Shard> ShardField(const json& header) {
  auto it = header.find("shard");
  if (it == header.end() || !it->is_object()) return std::nullopt;
  auto count = IntegerField(*it, "count", 1, INT32_MAX);
  if (!count) return std::nullopt;
  auto index = IntegerField(*it, "index", 1, *count);
  if (!index) return std::nullopt;
  return Shard{static_cast<int>(*index), static_cast<int>(*count)};
}

// The settings as the JSON report names them, each with its row.
constexpr std::pair<const char*, NumericSettingRow> SettingKeys[] = {{"rounds", RoundsRow},
                                                                     {"cycles", CyclesRow},
                                                                     {"core_size", CoreSizeRow},
                                                                     {"max_proc", MaxProcRow},
                                                                     {"max_instr", MaxInstrRow}};

std::optional<RunDescription> RunField(const json& header) {
  auto it = header.find("run");
  if (it == header.end() || !it->is_object()) return std::nullopt;
  const json& run = *it;
  RunDescription description;
  auto settings = run.find("settings");
  auto warriors = run.find("warriors");
  if (settings == run.end() || !settings->is_object() || warriors == run.end() ||
      !warriors->is_array() || warriors->size() < 2)
    return std::nullopt;
  auto challengers = IntegerField(run, "challengers", 0, static_cast<long>(warriors->size()) - 1);
  if (!challengers) return std::nullopt;
  for (const auto& [key, row] : SettingKeys) {
    const NumericSetting& setting = NumericSettings[row];
    auto value = IntegerField(*settings, key, setting.Low, setting.HillHigh);
    if (!value) return std::nullopt;
    description.values.*setting.Value = *value;
  }
  auto seed = settings->find("seed");
  if (seed == settings->end() || !seed->is_number_unsigned()) return std::nullopt;
  description.seed = seed->get<uint64_t>();
  description.challengers = static_cast<int>(*challengers);
  for (const json& entry : *warriors) {
    if (!entry.is_object()) return std::nullopt;
    auto file = TextField(entry, "file");
    auto name = TextField(entry, "name");
    auto author = TextField(entry, "author");
    if (!file || !name || !author) return std::nullopt;
    HillWarrior warrior;
    warrior.File = *file;
    warrior.Name = *name;
    warrior.Author = *author;
    description.warriors.push_back(std::move(warrior));
  }
  return description;
}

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
  json settings = run["settings"];
  settings.erase("seed");
  return settings;
}

json RunBesideSettings(json run) {
  run.erase("settings");
  return run;
}

std::string PairName(const RunDescription& run, const Pairing& pairing) {
  return run.warriors[pairing.warrior1].File + " against " + run.warriors[pairing.warrior2].File;
}

}  // namespace

json DescribeRun(const RunDescription& run) {
  json settings;
  for (const auto& [key, row] : SettingKeys) settings[key] = run.values.*NumericSettings[row].Value;
  settings["seed"] = run.seed;
  json warriors = json::array();
  for (const HillWarrior& w : run.warriors) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(w.Hash));
    warriors.push_back({{"file", BytesAsText(w.File)},
                        {"name", BytesAsText(w.Name)},
                        {"author", BytesAsText(w.Author)},
                        {"hash", hash}});
  }
  return {{"settings", settings}, {"warriors", warriors}, {"challengers", run.challengers}};
}

std::vector<Pairing> PairsOf(const RunDescription& run) {
  int count = static_cast<int>(run.warriors.size());
  return run.challengers > 0 ? ChallengePairs(count, run.challengers) : AllPairs(count);
}

ResultsWriter::ResultsWriter(ResultsOutput out, const RunDescription& run, const Shard& shard)
    : out_(std::move(out)) {
  json header = {{"shard", {{"index", shard.index}, {"count", shard.count}}},
                 {"run", DescribeRun(run)}};
  out_(header.dump() + "\n");
}

void ResultsWriter::Add(const PairResult& pair) {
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

ResultsFile::ResultsFile(const std::string& path, std::string name) : name_(std::move(name)) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) Fail();
}

ResultsFile::~ResultsFile() {
  std::fclose(file_);
}

void ResultsFile::Write(std::string_view line) {
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0)
    Fail();
}

void ResultsFile::Fail() {
  throw ResultsError("Can't write the results to " + name_ + ": " + std::strerror(errno));
}

ShardResults ReadResults(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ResultsError("Results file " + path + ": " + std::strerror(errno) + ".");
  ShardResults results;
  results.file = path;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    json line = json::parse(text, nullptr, false);
    if (number == 1) {
      std::optional<Shard> shard = line.is_object() ? ShardField(line) : std::nullopt;
      std::optional<RunDescription> run = line.is_object() ? RunField(line) : std::nullopt;
      if (!shard || !run)
        throw ResultsError("Results file " + path + " does not begin with a shard's header.");
      results.shard = *shard;
      results.header = line["run"];
      results.run = std::move(*run);
      continue;
    }
    std::optional<PairResult> pair = PairLine(line, static_cast<int>(results.run.warriors.size()));
    if (!pair)
      throw ResultsError("Results file " + path + " line " + std::to_string(number) +
                         ": not a pair's result.");
    results.pairs.push_back(*pair);
  }
  if (number == 0) throw ResultsError("Results file " + path + " is empty.");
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
    const ShardResults*& slice = slices[s.shard.index - 1];
    if (slice)
      throw ResultsError(slice->file + " and " + s.file + " both hold shard " + ShardName(s.shard) +
                         ".");
    slice = &s;
  }
  std::string missing;
  for (int i = 0; i < first.shard.count; ++i)
    if (!slices[i])
      missing += (missing.empty() ? "" : ", ") + ShardName({i + 1, first.shard.count});
  if (!missing.empty()) throw ResultsError("Shards missing: " + missing + ".");

  const RunDescription& run = first.run;
  const std::vector<Pairing> pairs = PairsOf(run);
  std::map<std::pair<int, int>, size_t> order;
  for (size_t p = 0; p < pairs.size(); ++p)
    order.emplace(std::pair(pairs[p].warrior1, pairs[p].warrior2), p);
  std::vector<std::optional<PairResult>> merged(pairs.size());
  for (const ShardResults& s : shards) {
    for (const PairResult& pair : s.pairs) {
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
      const ShardResults& s = *slices[p % first.shard.count];
      throw ResultsError(s.file + " does not hold every pair of shard " + ShardName(s.shard) +
                         ": that shard did not finish.");
    }
    results.push_back(*merged[p]);
  }
  return results;
}

}  // namespace skarmix
