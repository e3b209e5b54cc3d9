#include "hill/report.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "hill/json_bytes.h"
#include "hill/standings.h"
#include "platform/std_streams.h"
#include "platform/utf8.h"

namespace skarmix {

namespace {

// Names go through JsonFromBytes; a text that did not would show U+FFFD
// for a byte that is not UTF-8 rather than end the run.
std::string Dump(const nlohmann::ordered_json& json, int indent) {
  return json.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<Standing> Standings(const HillReport& report) {
  return RankWarriors(static_cast<int>(report.warriors.size()), report.pairs);
}

// Padded to WIDTH columns as a terminal shows them.
std::string Padded(std::string text, size_t width, bool right) {
  const size_t shown = DisplayWidth(text);
  if (shown >= width) return text;
  std::string pad(width - shown, ' ');
  return right ? pad + text : text + pad;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string TableText(const HillReport& report) {
  const NumericValues& v = report.values;
  std::string text = "Round robin of " + std::to_string(report.warriors.size()) + " warriors, " +
                     std::to_string(v.Rounds) + (v.Rounds == 1 ? " round" : " rounds") +
                     " a pair, seed " + std::to_string(report.seed) + "\n";
  if (report.partial)
    text += "Partial: " + std::to_string(report.pairs.size()) + " of " +
            std::to_string(report.pairsPlanned) + " pairs finished\n";
  text += "\n";

  std::vector<std::vector<std::string>> rows = {
      {"Rank", "Score", "Wins", "Losses", "Ties", "Name", "Author", "File"}};
  for (const Standing& s : Standings(report)) {
    const HillWarrior& w = report.warriors[s.warrior];
    rows.push_back({std::to_string(s.rank), std::to_string(s.score), std::to_string(s.wins),
                    std::to_string(s.losses), std::to_string(s.ties), ShowControls(w.Name),
                    ShowControls(w.Author), ShowControls(w.File)});
  }
  constexpr size_t Numbers = 5;  // the columns right-aligned
  std::vector<size_t> widths(rows[0].size(), 0);
  for (const auto& row : rows)
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += "  ";
      line += c + 1 == row.size() ? row[c] : Padded(row[c], widths[c], c < Numbers);
    }
    text += line + "\n";
  }
  return text;
}

std::string CsvText(const HillReport& report) {
  std::string text = "rank,score,wins,losses,ties,name,author,file\n";
  for (const Standing& s : Standings(report)) {
    const HillWarrior& w = report.warriors[s.warrior];
    text += std::to_string(s.rank) + "," + std::to_string(s.score) + "," + std::to_string(s.wins) +
            "," + std::to_string(s.losses) + "," + std::to_string(s.ties) + "," + CsvField(w.Name) +
            "," + CsvField(w.Author) + "," + CsvField(w.File) + "\n";
  }
  return text;
}

std::string JsonText(const HillReport& report) {
  using Json = nlohmann::ordered_json;
  const NumericValues& v = report.values;
  Json json;
  json["settings"] = {{"rounds", v.Rounds},         {"cycles", v.Cycles},
                      {"core_size", v.MaxCoreSize}, {"max_proc", v.MaxProc},
                      {"max_instr", v.MaxInstr},    {"seed", report.seed}};
  json["partial"] = report.partial;
  json["warriors"] = Json::array();
  for (const Standing& s : Standings(report)) {
    const HillWarrior& w = report.warriors[s.warrior];
    json["warriors"].push_back({{"file", JsonFromBytes(w.File)},
                                {"name", JsonFromBytes(w.Name)},
                                {"author", JsonFromBytes(w.Author)},
                                {"wins", s.wins},
                                {"losses", s.losses},
                                {"ties", s.ties},
                                {"score", s.score},
                                {"rank", s.rank}});
  }
  json["pairs"] = Json::array();
  for (const PairResult& p : report.pairs)
    json["pairs"].push_back({{"warrior1", JsonFromBytes(report.warriors[p.pairing.warrior1].File)},
                             {"warrior2", JsonFromBytes(report.warriors[p.pairing.warrior2].File)},
                             {"wins1", p.wins1},
                             {"wins2", p.wins2},
                             {"ties", p.ties}});
  return Dump(json, 2) + "\n";
}

}  // namespace skarmix
