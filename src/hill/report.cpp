/*
 * Renders one report as a table, CSV or JSON. Each format asks Standings to rank the warriors
 * afresh from the pairs held, then uses a standing's warrior index to fetch the name, author and
 * file from the report's own list. Nothing is cached between calls, and the report is left
 * unchanged.
 */
#include "hill/report.h"

#include <nlohmann/json.hpp>

#include "hill/json_bytes.h"
#include "hill/report_text.h"
#include "hill/standings.h"

namespace skarmix {

namespace {

// A warrior without a finished pair still counts here, since the number ranked comes from the
// warrior list and not from the pairs.
std::vector<Standing> Standings(const HillReport& report) {
  return RankWarriors(static_cast<int>(report.warriors.size()), report.pairs);
}

}  // namespace

std::string TableText(const HillReport& report) {
  const NumericValues& v = report.values;
  std::string text = "Round robin of " + std::to_string(report.warriors.size()) + " warriors, " +
                     std::to_string(v.Rounds) + (v.Rounds == 1 ? " round" : " rounds") +
                     " a pair, seed " + std::to_string(report.seed) + "\n";
  // The count of pairs held is the count finished, so 3 pairs of 6 planned give "3 of 6".
  if (report.partial) text += PartialLine(report.pairs.size(), report.pairsPlanned);
  text += "\n";

  // Eight cells a row, matching the eight alignment flags below: TableLines sizes its widths by
  // the flags, so a new column needs a flag too.
  std::vector<std::vector<std::string>> rows = {
      {"Rank", "Score", "Wins", "Losses", "Ties", "Name", "Author", "File"}};
  for (const Standing& s : Standings(report)) {
    const HillWarrior& w = report.warriors[s.warrior];
    rows.push_back({std::to_string(s.rank), std::to_string(s.score), std::to_string(s.wins),
                    std::to_string(s.losses), std::to_string(s.ties), w.Name, w.Author, w.File});
  }
  // The numbers right-aligned.
  text += TableLines(rows, {true, true, true, true, true, false, false, false});
  return text;
}

std::string CsvText(const HillReport& report) {
  std::string text = "rank,score,wins,losses,ties,name,author,file\n";
  for (const Standing& s : Standings(report)) {
    const HillWarrior& w = report.warriors[s.warrior];
    // Only the three texts can hold a comma, quote or line break, so only they go through
    // CsvField.
    text += std::to_string(s.rank) + "," + std::to_string(s.score) + "," + std::to_string(s.wins) +
            "," + std::to_string(s.losses) + "," + std::to_string(s.ties) + "," + CsvField(w.Name) +
            "," + CsvField(w.Author) + "," + CsvField(w.File) + "\n";
  }
  return text;
}

std::string JsonText(const HillReport& report) {
  using Json = nlohmann::ordered_json;
  // An ordered object writes its keys in the order they are added here, so moving a statement
  // changes the output.
  Json json;
  json["settings"] = SettingsJson(report.values, report.seed);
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
  // Pairs name their warriors by file: an index would mislead, because the warriors above are
  // listed by rank and not in the order the pairings count.
  for (const PairResult& p : report.pairs)
    json["pairs"].push_back({{"warrior1", JsonFromBytes(report.warriors[p.pairing.warrior1].File)},
                             {"warrior2", JsonFromBytes(report.warriors[p.pairing.warrior2].File)},
                             {"wins1", p.wins1},
                             {"wins2", p.wins2},
                             {"ties", p.ties}});
  return JsonDump(json, 2) + "\n";
}

}  // namespace skarmix
