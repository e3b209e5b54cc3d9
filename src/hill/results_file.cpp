#include "hill/results_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>

namespace skarmix {
namespace {

using nlohmann::json;

std::string SystemReason() {
  return std::strerror(errno);
}

std::string ShardName(const Shard& shard) {
  return std::to_string(shard.index) + "/" + std::to_string(shard.count);
}

// A field of OBJECT that must be an integer in MIN..MAX.
std::optional<int> IntegerField(const json& object, const char* key, int64_t min, int64_t max) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  int64_t value = it->get<int64_t>();
  if (value < min || value > max) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<Shard> ShardField(const json& header) {
  auto it = header.find("shard");
  if (it == header.end() || !it->is_object()) return std::nullopt;
  auto count = IntegerField(*it, "count", 1, INT32_MAX);
  if (!count) return std::nullopt;
  auto index = IntegerField(*it, "index", 1, *count);
  if (!index) return std::nullopt;
  return Shard{*index, *count};
}

bool IsRun(const json& header) {
  auto run = header.find("run");
  return run != header.end() && run->is_object() && run->contains("settings") &&
         (*run)["settings"].is_object() && run->contains("warriors") &&
         (*run)["warriors"].is_array();
}

std::optional<ShardPair> PairLine(const json& line, int warriors) {
  if (!line.is_object() || line.size() != 5) return std::nullopt;
  auto warrior1 = IntegerField(line, "warrior1", 0, warriors - 1);
  auto warrior2 = IntegerField(line, "warrior2", 0, warriors - 1);
  auto wins1 = IntegerField(line, "wins1", 0, INT32_MAX);
  auto wins2 = IntegerField(line, "wins2", 0, INT32_MAX);
  auto ties = IntegerField(line, "ties", 0, INT32_MAX);
  if (!warrior1 || !warrior2 || !wins1 || !wins2 || !ties) return std::nullopt;
  return ShardPair{*warrior1, *warrior2, {*wins1, *wins2, *ties}};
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

std::string WarriorName(const json& run, int warrior) {
  const json& entry = run["warriors"][warrior];
  if (entry.is_object() && entry.contains("file") && entry["file"].is_string())
    return entry["file"].get<std::string>();
  return "warrior " + std::to_string(warrior + 1);
}

std::string PairName(const json& run, int warrior1, int warrior2) {
  return WarriorName(run, warrior1) + " against " + WarriorName(run, warrior2);
}

}  // namespace

ResultsWriter::ResultsWriter(const std::string& path, const json& run, const Shard& shard)
    : path_(path) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) throw ResultsError("Results file " + path + ": " + SystemReason() + ".");
  WriteLine({{"shard", {{"index", shard.index}, {"count", shard.count}}}, {"run", run}});
}

ResultsWriter::~ResultsWriter() {
  if (file_) std::fclose(file_);
}

void ResultsWriter::Add(const ShardPair& pair) {
  std::lock_guard lock(mutex_);
  WriteLine({{"warrior1", pair.warrior1},
             {"warrior2", pair.warrior2},
             {"wins1", pair.counts.wins1},
             {"wins2", pair.counts.wins2},
             {"ties", pair.counts.ties}});
}

void ResultsWriter::WriteLine(const json& line) {
  std::string text = line.dump() + "\n";
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
    throw ResultsError("Results file " + path_ + ": " + SystemReason() + ".");
}

ShardResults ReadResults(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ResultsError("Results file " + path + ": " + SystemReason() + ".");
  ShardResults results;
  results.file = path;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    json line = json::parse(text, nullptr, false);
    if (number == 1) {
      std::optional<Shard> shard = ShardField(line);
      if (!line.is_object() || !shard || !IsRun(line))
        throw ResultsError("Results file " + path + " does not begin with a shard's header.");
      results.shard = *shard;
      results.run = line["run"];
      continue;
    }
    std::optional<ShardPair> pair = PairLine(line, static_cast<int>(results.run["warriors"].size()));
    if (!pair)
      throw ResultsError("Results file " + path + " line " + std::to_string(number) +
                         ": not a pair's result.");
    results.pairs.push_back(*pair);
  }
  if (number == 0) throw ResultsError("Results file " + path + " is empty.");
  return results;
}

std::vector<PairCounts> MergeShards(const std::vector<ShardResults>& shards,
                                    const std::vector<std::pair<int, int>>& pairs) {
  if (shards.empty()) throw ResultsError("No results files to merge.");
  const ShardResults& first = shards.front();
  const json& run = first.run;
  std::vector<const ShardResults*> slices(first.shard.count, nullptr);
  for (const ShardResults& s : shards) {
    if (SettingsBesideSeed(s.run) != SettingsBesideSeed(run))
      throw ResultsError(s.file + " was fought with other settings than " + first.file + ".");
    if (s.run["settings"].value("seed", json()) != run["settings"].value("seed", json()))
      throw ResultsError(s.file + " was fought with another seed than " + first.file + ".");
    if (RunBesideSettings(s.run) != RunBesideSettings(run))
      throw ResultsError(s.file + " was fought by other warriors than " + first.file + ".");
    if (s.shard.count != first.shard.count)
      throw ResultsError(s.file + " is shard " + ShardName(s.shard) + ", " + first.file +
                         " one of " + std::to_string(first.shard.count) + ".");
    const ShardResults*& slice = slices[s.shard.index - 1];
    if (slice)
      throw ResultsError(slice->file + " and " + s.file + " both hold shard " +
                         ShardName(s.shard) + ".");
    slice = &s;
  }
  std::string missing;
  for (int i = 0; i < first.shard.count; ++i)
    if (!slices[i]) missing += (missing.empty() ? "" : ", ") + ShardName({i + 1, first.shard.count});
  if (!missing.empty()) throw ResultsError("Shards missing: " + missing + ".");

  std::map<std::pair<int, int>, size_t> order;
  for (size_t p = 0; p < pairs.size(); ++p) order.emplace(pairs[p], p);
  std::optional<int> rounds = IntegerField(run["settings"], "rounds", 0, INT32_MAX);
  std::vector<std::optional<PairCounts>> merged(pairs.size());
  for (const ShardResults& s : shards) {
    for (const ShardPair& pair : s.pairs) {
      std::string name = PairName(run, pair.warrior1, pair.warrior2);
      auto it = order.find({pair.warrior1, pair.warrior2});
      if (it == order.end() || !InShard(it->second, s.shard))
        throw ResultsError(s.file + " holds " + name + ", not a pair of shard " +
                           ShardName(s.shard) + ".");
      if (merged[it->second]) throw ResultsError(s.file + " holds " + name + " twice.");
      const PairCounts& c = pair.counts;
      if (rounds && int64_t{c.wins1} + c.wins2 + c.ties != *rounds)
        throw ResultsError(s.file + ": " + name + " does not add up to " +
                           std::to_string(*rounds) + " rounds.");
      merged[it->second] = c;
    }
  }
  std::vector<PairCounts> counts;
  for (size_t p = 0; p < pairs.size(); ++p) {
    if (!merged[p]) {
      const ShardResults& s = *slices[p % first.shard.count];
      throw ResultsError(s.file + " does not hold every pair of shard " + ShardName(s.shard) +
                         ": that shard did not finish.");
    }
    counts.push_back(*merged[p]);
  }
  return counts;
}

}  // namespace skarmix
