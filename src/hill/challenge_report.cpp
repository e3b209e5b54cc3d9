/*
 * Renders a finished challenge as a text table, CSV or JSON. Each of the three public functions
 * first calls Sides, which sorts the report's pairs into one Side per challenger, with a cell per
 * opponent and the totals. The renderers then only walk these sides and look up names in the
 * report. Throughout, an opponent's index counts from the first warrior after the challengers, and
 * a cell without a value means that the pair was not fought. Differences are always taken from the
 * first challenger.
 */
#include "hill/challenge_report.h"

#include <nlohmann/json.hpp>

#include "hill/challenge.h"
#include "hill/json_bytes.h"
#include "hill/report_text.h"

namespace skarmix {

namespace {

// One challenger's rows, an entry per opponent named (none where it did not
// fight it), and its totals.
struct Side {
  // Points into the report's warriors, so a Side must not outlive them.
  const HillWarrior* warrior;
  std::vector<std::optional<OpponentRow>> rows;
  ChallengeTotals totals;
};

// The challengers come first in the list: 5 warriors with 2 challengers leave 3 opponents.
int Opponents(const ChallengeReport& report) {
  return static_cast<int>(report.warriors.size()) - report.challengers;
}

// Works in three passes: an empty Side per challenger, then a cell filled from each finished pair,
// then the totals, which need every cell of the side in place.
std::vector<Side> Sides(const ChallengeReport& report) {
  const int opponents = Opponents(report);
  std::vector<Side> sides;
  for (int c = 0; c < report.challengers; ++c)
    sides.push_back({&report.warriors[c], std::vector<std::optional<OpponentRow>>(opponents), {}});
  // The challenger may be either warrior of its pair.
  for (const PairResult& pair : report.pairs) {
    // Relies on each pair having exactly one challenger. With 2 challengers and the pair 4 against
    // 1, first is false, the challenger is 1 and the opponent's index is 4 - 2 = 2.
    const bool first = pair.pairing.warrior1 < report.challengers;
    const int challenger = first ? pair.pairing.warrior1 : pair.pairing.warrior2;
    const int opponent =
        (first ? pair.pairing.warrior2 : pair.pairing.warrior1) - report.challengers;
    sides[challenger].rows[opponent] = RowOf(TallyOf(pair, challenger), report.values.Cycles);
  }
  for (Side& side : sides) {
    // Closes the gaps, since TotalsOf takes a plain run of rows. The order named is kept, because
    // gaveUpAfter depends on which rows come first.
    std::vector<OpponentRow> fought;
    for (const auto& row : side.rows)
      if (row) fought.push_back(*row);
    // Gets the full number of opponents, even if fewer were fought, so that GivesUp counts the
    // others as still to be won.
    side.totals = TotalsOf(fought, opponents, report.giveUpBelow);
  }
  return sides;
}

// The score of challenger C against opponent O less the first challenger's;
// none for the first, or where either did not fight O.
std::optional<double> Difference(const std::vector<Side>& sides, size_t c, size_t o) {
  if (c == 0 || !sides[0].rows[o] || !sides[c].rows[o]) return std::nullopt;
  return sides[c].rows[o]->score - sides[0].rows[o]->score;
}

// Compares two means, each over the opponents that side fought; the two sets differ when one
// challenger stopped earlier.
std::optional<double> TotalDifference(const std::vector<Side>& sides, size_t c) {
  if (c == 0) return std::nullopt;
  return sides[c].totals.score - sides[0].totals.score;
}

// Only a value above zero gets a plus; no value gives an empty cell.
std::string Signed(std::optional<double> value) {
  if (!value) return "";
  return (*value > 0 ? "+" : "") + Decimal(*value);
}

// Only a count of 1 stays singular, so 0 gives "0 rounds". WORD has to be one that takes a plain
// "s".
std::string Plural(long count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Challengers are counted from 0 in the code and from 1 in the output.
std::string Label(size_t c) {
  return "#" + std::to_string(c + 1);
}

// "Dwarf by A. K. Dewdney (dwarf.red)", and where it gave up.
std::string ChallengerLine(const Side& side, int opponents) {
  const HillWarrior& w = *side.warrior;
  std::string line = w.Name + " by " + w.Author + " (" + w.File + ")";
  if (side.totals.gaveUpAfter)
    line += ", gave up after " + std::to_string(*side.totals.gaveUpAfter) + " of " +
            Plural(opponents, "opponent");
  return line + "\n";
}

// A challenger's row per opponent it fought, then its totals.
std::string SideTable(const ChallengeReport& report, const Side& side) {
  std::vector<std::vector<std::string>> rows = {
      {"Opponent", "Wins", "Losses", "Ties", "Score", "Length", "First loss", "File"}};
  for (size_t o = 0; o < side.rows.size(); ++o) {
    // An opponent not fought gets no line here, while the side by side table keeps its line and
    // leaves the cell blank.
    if (!side.rows[o]) continue;
    const OpponentRow& row = *side.rows[o];
    // With 2 challengers, opponent 0 is warriors[2].
    const HillWarrior& w = report.warriors[report.challengers + o];
    rows.push_back({w.Name, std::to_string(row.wins), std::to_string(row.losses),
                    std::to_string(row.ties), Decimal(row.score), Decimal(row.length),
                    row.firstLoss ? std::to_string(*row.firstLoss) : "", w.File});
  }
  const ChallengeTotals& t = side.totals;
  // Eight cells, as in the heading; length, first loss and file have no total and stay blank.
  rows.push_back({"Total", std::to_string(t.wins), std::to_string(t.losses), std::to_string(t.ties),
                  Decimal(t.score), "", "", ""});
  return TableLines(rows, {false, true, true, true, true, true, true, false});
}

// The challengers' scores per opponent, each after the first with its
// difference from the first.
std::string SideBySideTable(const ChallengeReport& report, const std::vector<Side>& sides) {
  // The columns grow with the challengers: three of them give Opponent, #1, #2, #2-#1, #3, #3-#1,
  // File. The rows and the total below must push their cells in the same pattern.
  std::vector<std::string> heading = {"Opponent"};
  for (size_t c = 0; c < sides.size(); ++c) {
    heading.push_back(Label(c));
    if (c > 0) heading.push_back(Label(c) + "-" + Label(0));
  }
  heading.push_back("File");
  std::vector<std::vector<std::string>> rows = {heading};
  // Each side has a cell for every opponent, so the first side's size serves for all. This needs
  // at least one challenger.
  for (size_t o = 0; o < sides[0].rows.size(); ++o) {
    const HillWarrior& w = report.warriors[report.challengers + o];
    std::vector<std::string> row = {w.Name};
    for (size_t c = 0; c < sides.size(); ++c) {
      // A blank cell rather than none, or the later columns would shift to the left.
      row.push_back(sides[c].rows[o] ? Decimal(sides[c].rows[o]->score) : "");
      if (c > 0) row.push_back(Signed(Difference(sides, c, o)));
    }
    row.push_back(w.File);
    rows.push_back(row);
  }
  std::vector<std::string> total = {"Total"};
  for (size_t c = 0; c < sides.size(); ++c) {
    total.push_back(Decimal(sides[c].totals.score));
    if (c > 0) total.push_back(Signed(TotalDifference(sides, c)));
  }
  total.push_back("");
  rows.push_back(total);
  // Sized from the heading, as the number of columns varies; only the names at the left and the
  // files at the right are text.
  std::vector<bool> right(heading.size(), true);
  right.front() = right.back() = false;
  return TableLines(rows, right);
}

std::string Optional(std::optional<double> value) {
  return value ? Decimal(*value) : "";
}

// A missing value becomes null, so the key is present in every object.
nlohmann::ordered_json OptionalJson(std::optional<double> value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

// A single challenger gets just its own table. Several get the side by side table first, then each
// its own table under its label.
std::string TableText(const ChallengeReport& report) {
  const std::vector<Side> sides = Sides(report);
  const int opponents = Opponents(report);
  const long rounds = report.values.Rounds;
  std::string text = "Challenge of " + Plural(opponents, "opponent");
  if (sides.size() > 1) text += " by " + Plural(static_cast<long>(sides.size()), "challenger");
  text += ", " + Plural(rounds, "round") + " a pair, seed " + std::to_string(report.seed) + "\n";
  for (size_t c = 0; c < sides.size(); ++c)
    text += (sides.size() > 1 ? Label(c) + "  " : "") + ChallengerLine(sides[c], opponents);
  if (report.partial) text += PartialLine(report.pairs.size(), report.pairsPlanned);
  text += "\n";
  if (sides.size() == 1) return text + SideTable(report, sides[0]);
  text += SideBySideTable(report, sides);
  for (size_t c = 0; c < sides.size(); ++c)
    text += "\n" + Label(c) + "  " + sides[c].warrior->Name + " (" + sides[c].warrior->File +
            ")\n" + SideTable(report, sides[c]);
  return text;
}

// Every line must fill the header's 13 columns, so a value that does not apply is left empty
// between its commas.
std::string CsvText(const ChallengeReport& report) {
  const std::vector<Side> sides = Sides(report);
  std::string text =
      "challenger,opponent,name,author,file,wins,losses,ties,score,difference,length,first_loss,"
      "gave_up_after\n";
  // Fills the name, author and file columns: the opponent's in an opponent row, the challenger's
  // own in a total row.
  auto who = [](const HillWarrior& w) {
    return CsvField(w.Name) + "," + CsvField(w.Author) + "," + CsvField(w.File);
  };
  for (size_t c = 0; c < sides.size(); ++c) {
    const std::string number = std::to_string(c + 1);
    for (size_t o = 0; o < sides[c].rows.size(); ++o) {
      // Skipped opponents leave a gap in the numbering: if the second was not fought, the lines go
      // from 1 to 3, so a number means the same opponent for every challenger.
      if (!sides[c].rows[o]) continue;
      const OpponentRow& row = *sides[c].rows[o];
      // The comma before the line's end leaves gave_up_after empty, which only the total row can
      // fill.
      text += number + "," + std::to_string(o + 1) + "," +
              who(report.warriors[report.challengers + o]) + "," + std::to_string(row.wins) + "," +
              std::to_string(row.losses) + "," + std::to_string(row.ties) + "," +
              Decimal(row.score) + "," + Optional(Difference(sides, c, o)) + "," +
              Decimal(row.length) + "," + (row.firstLoss ? std::to_string(*row.firstLoss) : "") +
              ",\n";
    }
    const ChallengeTotals& t = sides[c].totals;
    // The word "total" stands in the opponent column. The three commas after the difference pass
    // over the empty length and first_loss.
    text += number + ",total," + who(*sides[c].warrior) + "," + std::to_string(t.wins) + "," +
            std::to_string(t.losses) + "," + std::to_string(t.ties) + "," + Decimal(t.score) + "," +
            Optional(TotalDifference(sides, c)) + ",,," +
            (t.gaveUpAfter ? std::to_string(*t.gaveUpAfter) : "") + "\n";
  }
  return text;
}

// An ordered_json writes its keys in the order they are inserted, so the order of the statements
// here is the order in the output.
std::string JsonText(const ChallengeReport& report) {
  using Json = nlohmann::ordered_json;
  const std::vector<Side> sides = Sides(report);
  Json json;
  json["settings"] = SettingsJson(report.values, report.seed);
  json["partial"] = report.partial;
  json["challengers"] = Json::array();
  for (size_t c = 0; c < sides.size(); ++c) {
    const HillWarrior& w = *sides[c].warrior;
    const ChallengeTotals& t = sides[c].totals;
    Json opponents = Json::array();
    for (size_t o = 0; o < sides[c].rows.size(); ++o) {
      if (!sides[c].rows[o]) continue;
      const OpponentRow& row = *sides[c].rows[o];
      const HillWarrior& opponent = report.warriors[report.challengers + o];
      // Scores, differences and lengths go in as numbers, not as the text Decimal makes for the
      // table and CSV.
      opponents.push_back({{"file", JsonFromBytes(opponent.File)},
                           {"name", JsonFromBytes(opponent.Name)},
                           {"author", JsonFromBytes(opponent.Author)},
                           {"wins", row.wins},
                           {"losses", row.losses},
                           {"ties", row.ties},
                           {"score", row.score},
                           {"difference", OptionalJson(Difference(sides, c, o))},
                           {"length", row.length},
                           {"first_loss", row.firstLoss ? Json(*row.firstLoss) : Json(nullptr)}});
    }
    json["challengers"].push_back(
        {{"file", JsonFromBytes(w.File)},
         {"name", JsonFromBytes(w.Name)},
         {"author", JsonFromBytes(w.Author)},
         {"score", t.score},
         {"difference", OptionalJson(TotalDifference(sides, c))},
         {"wins", t.wins},
         {"losses", t.losses},
         {"ties", t.ties},
         {"gave_up_after", t.gaveUpAfter ? Json(*t.gaveUpAfter) : Json(nullptr)},
         {"opponents", opponents}});
  }
  return JsonDump(json, 2) + "\n";
}

}  // namespace skarmix
