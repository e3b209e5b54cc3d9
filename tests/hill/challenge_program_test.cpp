// The built round robin's challenge report: a dwarf against warriors whose
// outcomes can be argued, checked against its own rounds log, in three
// formats, side by side, giving up, replayed as the README shows, from a
// store and from merged shards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace skarmix {
namespace {

using Json = nlohmann::json;
using test::ProgramResult;
using test::TempDir;

// Hill passes both to the program and the tests work out scores and lengths from them. The
// expected table heading spells out "20 rounds a pair", so a new value for Rounds must be carried
// over there too.
constexpr long Rounds = 20;
constexpr long Cycles = 8000;

// The project's dwarf, imp, replicator and scanner, a warrior that never
// writes and one that dies at its first instruction.
struct ChallengeDir : TempDir {
  ChallengeDir() {
    const std::string from = std::string(SKARMIX_SOURCE_DIR) + "/warriors/";
    for (const char* name : {"dwarf", "imp", "replicator", "scanner"})
      std::filesystem::copy_file(from + name + ".red", path() / (std::string(name) + ".red"));
    // JMP 0 jumps to its own cell for ever and changes nothing, so this warrior neither writes nor
    // dies by itself.
    Write("sitter.red", ";name Sitter\n;author Test\nJMP 0\n");
    Write("dead.red", ";name Dead\n;author Test\nDAT #0\n");
  }
};

// Every run gets the same seed, rounds and cycle limit, which is what lets the tests compare the
// output of separate runs. The seed also appears as text in expected output, such as "Seed: 3".
ProgramResult Hill(std::vector<std::string> args, const TempDir& dir) {
  test::RunOptions options;
  options.binary = SKARMIX_HILL_BINARY;
  std::vector<std::string> all = {
      "--seed", "3", "-R", std::to_string(Rounds), "-C", std::to_string(Cycles)};
  all.insert(all.end(), args.begin(), args.end());
  return test::RunSkarmix(all, dir.path().string(), options);
}

// Works on its own copy of args, so shared lists such as Opponents stay as they are.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The order matters: the first test takes entries 0 and 1 as the two that cannot kill, and the
// last one works out from four opponents when the dead warrior gives up.
const std::vector<std::string> Opponents = {"./sitter.red", "./imp.red", "./replicator.red",
                                            "./scanner.red"};

// Expects one JSON value a line. A file that cannot be opened gives no lines, just as an empty one
// does.
std::vector<Json> LogLines(const std::filesystem::path& log) {
  std::ifstream in(log);
  std::vector<Json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  return lines;
}

// A number as the table and CSV give it.
std::string Decimal(double value) {
  char text[32];
  // Whole values lose their decimals: 150 gives "150" and 87.5 gives "87.50".
  std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%.2f", value);
  return text;
}

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, by);) parts.push_back(part);
  // getline does not report an empty part after the last separator, so it is added here: "a,,"
  // gives three parts. Opponent rows in the CSV end in an empty gave_up_after and would otherwise
  // come out one cell short.
  if (!text.empty() && text.back() == by) parts.push_back("");
  return parts;
}

// Recounts each pairing from the rounds log and holds the report's row against that count, so the
// report is checked against the single rounds and not against fixed numbers.
TEST(HillChallenge, EachOpponentsRowIsWhatItsRoundsGave) {
  ChallengeDir dir;
  ProgramResult r =
      Hill(With({"--format", "json", "--rounds-log", "log.jsonl", "--challenge", "./dwarf.red"},
                Opponents),
           dir);
  ASSERT_EQ(r.code, 0) << r.err;
  const Json json = Json::parse(r.out);
  EXPECT_EQ(json["settings"]["seed"], 3);
  EXPECT_EQ(json["settings"]["cycles"], Cycles);
  EXPECT_EQ(json["partial"], false);
  ASSERT_EQ(json["challengers"].size(), 1u);
  const Json& dwarf = json["challengers"][0];
  EXPECT_EQ(dwarf["file"], "./dwarf.red");
  EXPECT_EQ(dwarf["name"], "Dwarf");
  EXPECT_EQ(dwarf["gave_up_after"], nullptr);
  ASSERT_EQ(dwarf["opponents"].size(), Opponents.size());

  const std::vector<Json> log = LogLines(dir.path() / "log.jsonl");
  // One line for each round of each pair: 20 rounds against 4 opponents make 80.
  ASSERT_EQ(log.size(), Rounds * Opponents.size());
  double scores = 0;
  long wins = 0, losses = 0, ties = 0;
  for (size_t o = 0; o < Opponents.size(); ++o) {
    const Json& row = dwarf["opponents"][o];
    EXPECT_EQ(row["file"], Opponents[o]);
    // The pair's rounds from the log, seen from the dwarf's side.
    long w = 0, l = 0, t = 0, cyclesRun = 0;
    std::optional<long> firstLoss;
    for (const Json& round : log) {
      // The dwarf may stand on either side of a logged round, so its side is looked up each time.
      // The winner is given as a side, 1 or 2, with 0 for a tie, and means nothing without it.
      const bool first = round["warrior1"] == "./dwarf.red";
      if (round[first ? "warrior2" : "warrior1"] != Opponents[o]) continue;
      const int winner = round["winner"];
      const long left = round["cycles"];
      // The log gives the cycles left when the round ended, so the length is the limit less that
      // number.
      cyclesRun += Cycles - left;
      if (winner == 0) {
        ++t;
      } else if (winner == (first ? 1 : 2)) {
        ++w;
      } else {
        ++l;
        // Keeps the first loss met in the log, which matches the report as long as a pair's rounds
        // are logged in rising order.
        if (!firstLoss) firstLoss = round["round"].get<long>();
      }
    }
    EXPECT_EQ(row["wins"], w) << Opponents[o];
    EXPECT_EQ(row["losses"], l) << Opponents[o];
    EXPECT_EQ(row["ties"], t) << Opponents[o];
    // A win counts 3 and a tie 1, scaled to 100 rounds, so scores run from 0 to 300. With 12 wins
    // and 5 ties in 20 rounds that is 41 * 100 / 20 = 205.
    EXPECT_DOUBLE_EQ(row["score"].get<double>(), (3.0 * w + t) * 100 / Rounds) << Opponents[o];
    // The mean length as a percentage of the cycle limit: 40000 cycles over 20 rounds of at most
    // 8000 give 25.
    EXPECT_DOUBLE_EQ(row["length"].get<double>(), cyclesRun * 100.0 / (Rounds * Cycles))
        << Opponents[o];
    EXPECT_EQ(row["first_loss"], firstLoss ? Json(*firstLoss) : Json(nullptr)) << Opponents[o];
    scores += row["score"].get<double>();
    wins += w;
    losses += l;
    ties += t;
  }
  // Neither the sitter nor the imp can kill: the imp turns the dwarf into
  // imps, and a tie with either runs to the limit.
  for (int o : {0, 1}) {
    const Json& row = dwarf["opponents"][o];
    EXPECT_EQ(row["losses"], 0);
    EXPECT_EQ(row["first_loss"], nullptr);
    // Each tie runs all its cycles and adds a full 100 to the sum over the rounds, so 10 ties in
    // 20 rounds mean a length of at least 50.
    EXPECT_GE(row["length"].get<double>() * Rounds, 100.0 * row["ties"].get<long>());
    // Without losses each round brings at least the one point of a tie, which makes 100 on the
    // scale of 100 rounds.
    EXPECT_GE(row["score"].get<double>(), 100);
  }
  // A challenger's score is the plain mean of its scores against the opponents.
  EXPECT_DOUBLE_EQ(dwarf["score"].get<double>(), scores / Opponents.size());
  EXPECT_EQ(dwarf["wins"], wins);
  EXPECT_EQ(dwarf["losses"], losses);
  EXPECT_EQ(dwarf["ties"], ties);
}

// The table's and the CSV's fields, each against the JSON of the same run.
void ExpectFormatsAgree(const std::vector<std::string>& args, const ChallengeDir& dir) {
  // Runs the same challenge three times, once a format. That works because Hill fixes the seed, so
  // the three reports describe the same rounds.
  ProgramResult json = Hill(With({"--format", "json"}, args), dir);
  ProgramResult csv = Hill(With({"--format", "csv"}, args), dir);
  ProgramResult table = Hill(args, dir);
  ASSERT_EQ(json.code, 0) << json.err;
  EXPECT_EQ(csv.err, "Seed: 3\n");
  const Json report = Json::parse(json.out);
  std::vector<std::string> lines = Split(csv.out, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();  // after the last line end
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            "challenger,opponent,name,author,file,wins,losses,ties,score,difference,length,"
            "first_loss,gave_up_after");
  // A null in the JSON is an empty cell in the CSV, and any other number is written as Decimal
  // does it.
  auto number = [](const Json& value) {
    return value.is_null() ? std::string() : Decimal(value.get<double>());
  };
  // Starts after the heading and moves on by one for each opponent row and each total. The check
  // at the end that it equals the number of lines finds surplus rows.
  size_t line = 1;
  std::istringstream tableLines(table.out);
  std::vector<std::string> tableText;
  for (std::string l; std::getline(tableLines, l);) tableText.push_back(l);
  // Only ever moves forward, so table rows must come in the order of the JSON. A name that is not
  // found takes it to the end, and the rows after it then come back empty as well.
  size_t tableAt = 0;
  // The next table line that starts with NAME and two spaces, split.
  auto tableRow = [&](const std::string& name) {
    while (tableAt < tableText.size() && !tableText[tableAt].starts_with(name + "  ")) ++tableAt;
    std::vector<std::string> cells;
    if (tableAt == tableText.size()) return cells;
    // Cuts the name off first, since it may hold spaces, and splits the rest into words.
    std::istringstream words(tableText[tableAt++].substr(name.size()));
    for (std::string word; words >> word;) cells.push_back(word);
    return cells;
  };
  for (size_t c = 0; c < report["challengers"].size(); ++c) {
    const Json& challenger = report["challengers"][c];
    // With several challengers each has its own table after the side by side one.
    if (report["challengers"].size() > 1)
      while (tableAt < tableText.size() &&
             !tableText[tableAt].starts_with("#" + std::to_string(c + 1) + "  " +
                                             challenger["name"].get<std::string>() + " ("))
        ++tableAt;
    for (const Json& row : challenger["opponents"]) {
      ASSERT_LT(line, lines.size());
      std::vector<std::string> cells = Split(lines[line++], ',');
      ASSERT_EQ(cells.size(), 13u);
      // Challengers are numbered from 1 in the CSV and from 0 in the JSON array.
      EXPECT_EQ(cells[0], std::to_string(c + 1));
      EXPECT_EQ(cells[2], row["name"]);
      EXPECT_EQ(cells[3], row["author"]);
      EXPECT_EQ(cells[4], row["file"]);
      EXPECT_EQ(cells[5], row["wins"].dump());
      EXPECT_EQ(cells[6], row["losses"].dump());
      EXPECT_EQ(cells[7], row["ties"].dump());
      EXPECT_EQ(cells[8], number(row["score"]));
      EXPECT_EQ(cells[9], number(row["difference"]));
      EXPECT_EQ(cells[10], number(row["length"]));
      EXPECT_EQ(cells[11], row["first_loss"].is_null() ? "" : row["first_loss"].dump());
      // Giving up concerns the challenger as a whole, so only its total row fills this column.
      EXPECT_EQ(cells[12], "");

      std::vector<std::string> shown = tableRow(row["name"]);
      std::vector<std::string> expected = {row["wins"].dump(), row["losses"].dump(),
                                           row["ties"].dump(), number(row["score"]),
                                           number(row["length"])};
      // Splitting at spaces cannot show an empty column. Without a loss the row therefore has one
      // word less and the file follows the length directly.
      if (!row["first_loss"].is_null()) expected.push_back(row["first_loss"].dump());
      expected.push_back(row["file"]);
      EXPECT_EQ(shown, expected) << table.out;
    }
    ASSERT_LT(line, lines.size());
    std::vector<std::string> total = Split(lines[line++], ',');
    ASSERT_EQ(total.size(), 13u);
    EXPECT_EQ(total[1], "total");
    EXPECT_EQ(total[4], challenger["file"]);
    EXPECT_EQ(total[5], challenger["wins"].dump());
    EXPECT_EQ(total[6], challenger["losses"].dump());
    EXPECT_EQ(total[7], challenger["ties"].dump());
    EXPECT_EQ(total[8], number(challenger["score"]));
    EXPECT_EQ(total[9], number(challenger["difference"]));
    EXPECT_EQ(total[12],
              challenger["gave_up_after"].is_null() ? "" : challenger["gave_up_after"].dump());
    // The table's total stops at the score, with no length, first loss or file.
    EXPECT_EQ(tableRow("Total"),
              (std::vector<std::string>{challenger["wins"].dump(), challenger["losses"].dump(),
                                        challenger["ties"].dump(), number(challenger["score"])}));
  }
  EXPECT_EQ(line, lines.size());
}

// The first call has a single table to read. The second adds a side by side table before those of
// the two challengers and one challenger that gives up, so its rows end early.
TEST(HillChallenge, TableCsvAndJsonAgreeFieldByField) {
  ChallengeDir dir;
  ExpectFormatsAgree(With({"--challenge", "./dwarf.red"}, Opponents), dir);
  ExpectFormatsAgree(
      With({"--challenge", "./dwarf.red", "--challenge", "./dead.red", "--give-up-below", "150"},
           Opponents),
      dir);
}

TEST(HillChallenge, VersionsSideBySideWithTheirDifferences) {
  ChallengeDir dir;
  const std::vector<std::string> opponents = {"./sitter.red", "./imp.red", "./scanner.red"};
  ProgramResult alone =
      Hill(With({"--format", "json", "--challenge", "./dwarf.red"}, opponents), dir);
  ProgramResult both =
      Hill(With({"--format", "json", "--challenge", "./dwarf.red", "--challenge", "./dead.red"},
                opponents),
           dir);
  ASSERT_EQ(both.code, 0) << both.err;
  const Json dwarf = Json::parse(alone.out)["challengers"][0];
  const Json versions = Json::parse(both.out)["challengers"];
  ASSERT_EQ(versions.size(), 2u);
  // A challenger's results do not depend on the other challengers.
  Json first = versions[0];
  EXPECT_EQ(first["difference"], nullptr);
  // Only the rows' differences are checked and removed. The challenger's own difference stays in
  // the comparison below, so it has to be null in the run with one challenger too.
  for (Json& row : first["opponents"]) {
    EXPECT_EQ(row["difference"], nullptr);
    row.erase("difference");
  }
  Json expected = dwarf;
  for (Json& row : expected["opponents"]) row.erase("difference");
  EXPECT_EQ(first, expected);

  // A warrior dead at its first instruction loses every round in one cycle.
  const Json& dead = versions[1];
  EXPECT_EQ(dead["name"], "Dead");
  ASSERT_EQ(dead["opponents"].size(), opponents.size());
  for (size_t o = 0; o < opponents.size(); ++o) {
    const Json& row = dead["opponents"][o];
    EXPECT_EQ(row["file"], opponents[o]);
    EXPECT_EQ(row["losses"], Rounds);
    EXPECT_EQ(row["score"], 0);
    EXPECT_EQ(row["first_loss"], 1);
    // One cycle of 8000 is 0.0125 percent.
    EXPECT_DOUBLE_EQ(row["length"].get<double>(), 100.0 / Cycles);
    // The difference is this challenger's score less the first challenger's, and with a score of 0
    // that leaves the dwarf's score negated.
    EXPECT_DOUBLE_EQ(row["difference"].get<double>(),
                     -dwarf["opponents"][o]["score"].get<double>());
  }
  EXPECT_DOUBLE_EQ(dead["difference"].get<double>(), -dwarf["score"].get<double>());
  EXPECT_EQ(dead["losses"], Rounds * 3);

  ProgramResult table =
      Hill(With({"--challenge", "./dwarf.red", "--challenge", "./dead.red"}, opponents), dir);
  EXPECT_NE(table.out.find("Challenge of 3 opponents by 2 challengers, 20 rounds a pair, seed 3\n"
                           "#1  Dwarf by Skarmix team (./dwarf.red)\n"
                           "#2  Dead by Test (./dead.red)\n"),
            std::string::npos)
      << table.out;
  EXPECT_NE(table.out.find("\nOpponent  "), std::string::npos) << table.out;
  // Each opponent's scores and the difference, then the totals.
  auto words = [&](const std::string& start) {
    // The line break in front ties the match to the start of a line. The first match wins, so
    // "Total" finds the side by side table, which is printed ahead of each challenger's own.
    size_t at = table.out.find("\n" + start + "  ");
    std::vector<std::string> found;
    if (at == std::string::npos) return found;
    std::istringstream line(table.out.substr(at + 1, table.out.find('\n', at + 1) - at - 1));
    for (std::string word; line >> word;) found.push_back(word);
    return found;
  };
  EXPECT_EQ(words("Opponent"), (std::vector<std::string>{"Opponent", "#1", "#2", "#2-#1", "File"}));
  // The names the table shows, in the order of the opponents above. Lookout is the warrior in
  // scanner.red.
  const char* names[] = {"Sitter", "Imp", "Lookout"};
  for (size_t o = 0; o < opponents.size(); ++o) {
    const double score = dwarf["opponents"][o]["score"].get<double>();
    // A score of 0 needs its own case, as the difference is then written "0" without a sign.
    EXPECT_EQ(words(names[o]),
              (std::vector<std::string>{names[o], Decimal(score), "0",
                                        score > 0 ? "-" + Decimal(score) : "0", opponents[o]}));
  }
  const double mean = dwarf["score"].get<double>();
  // The minus sign can stand here without a case for 0: the dwarf gets at least 100 against two of
  // the three, so its mean is above 0.
  EXPECT_EQ(words("Total"),
            (std::vector<std::string>{"Total", Decimal(mean), "0", "-" + Decimal(mean)}));
}

TEST(HillChallenge, EachChallengerGivesUpAfterTheRightOpponent) {
  ChallengeDir dir;
  const std::vector<std::string> args = {"--challenge",  "./dwarf.red",  "--challenge",
                                         "./dead.red",   "./sitter.red", "./imp.red",
                                         "./scanner.red"};
  // The run without a limit is the reference: whatever a challenger fights before it gives up must
  // come out the same as here.
  ProgramResult full = Hill(With({"--format", "json"}, args), dir);
  ASSERT_EQ(full.code, 0) << full.err;
  const Json all = Json::parse(full.out)["challengers"];
  // The dwarf never loses to the sitter or the imp, so scores at least 100
  // against each: after two opponents its best is at least (100 + 100 +
  // 300) / 3. It ties the sitter unless that stands a multiple of 4 away.
  ASSERT_LT(all[0]["opponents"][0]["score"].get<double>(), 300);
  // The dead warrior scores 0: its best is 200 after one opponent, 100
  // after two.
  struct Case {
    const char* below;
    std::optional<int> dwarf, dead;
  } cases[] = {
      {"0", std::nullopt, std::nullopt},  // never reached
      {"50", std::nullopt, std::nullopt}, {"150", std::nullopt, 2},
      {"166", std::nullopt, 2},           {"300", 1, 1},  // reached at the first opponent
  };
  // A challenger's best is its score so far plus 300 for each opponent still to come, divided by
  // all three. With a limit of 150 the dead warrior goes on at (0 + 300 + 300) / 3 = 200 and stops
  // at 300 / 3 = 100. With 50 it falls short only after the third opponent, when nothing is left
  // to skip, so the field stays null.
  for (const Case& c : cases) {
    // A new folder for each case, so the log holds the rounds of this run alone.
    TempDir logDir;
    const std::string log = (logDir.path() / "log.jsonl").string();
    ProgramResult r = Hill(
        With({"--format", "json", "--give-up-below", c.below, "--rounds-log", log}, args), dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const Json gave = Json::parse(r.out)["challengers"];
    size_t fought = 0;
    for (int w = 0; w < 2; ++w) {
      std::optional<int> expected = w == 0 ? c.dwarf : c.dead;
      EXPECT_EQ(gave[w]["gave_up_after"], expected ? Json(*expected) : Json(nullptr)) << c.below;
      // The opponents it fought, as in the run without giving up.
      const size_t n = expected ? *expected : 3;
      ASSERT_EQ(gave[w]["opponents"].size(), n) << c.below;
      for (size_t o = 0; o < n; ++o)
        EXPECT_EQ(gave[w]["opponents"][o], all[w]["opponents"][o]) << c.below;
      // Adds up the pairs both challengers fought. With a limit of 150 these are 3 + 2, so the log
      // must hold 100 rounds.
      fought += n;
    }
    // It fights no more.
    EXPECT_EQ(LogLines(log).size(), fought * Rounds) << c.below;
  }

  ProgramResult table = Hill(With({"--give-up-below", "150"}, args), dir);
  EXPECT_EQ(table.code, 0);
  EXPECT_NE(table.out.find("#2  Dead by Test (./dead.red), gave up after 2 of 3 opponents\n"),
            std::string::npos)
      << table.out;
}

TEST(HillChallenge, OptionMistakes) {
  ChallengeDir dir;
  struct Case {
    std::vector<std::string> args;
    // The first line of the error output, without its line end. The line pointing to --help is
    // added in the comparison.
    std::string err;
  } cases[] = {
      {{"--give-up-below", "100", "./imp.red", "./dwarf.red"}, "--give-up-below needs --challenge"},
      {{"--challenge", "./dwarf.red", "--give-up-below", "301", "./imp.red"},
       "--give-up-below: Value 301 is not a score from 0 to 300"},
      {{"--challenge", "./dwarf.red", "--give-up-below", "-1", "./imp.red"},
       "--give-up-below: Value -1 is not a score from 0 to 300"},
      {{"--challenge", "./dwarf.red", "--give-up-below", "1e2", "./imp.red"},
       "--give-up-below: Value 1e2 is not a score from 0 to 300"},
      {{"--challenge", "./dwarf.red", "--give-up-below", "50", "--shard", "1/2", "./imp.red"},
       "--give-up-below cannot be split by --shard"},
      {{"--challenge", "./dwarf.red", "--challenge", "./dead.red"},
       "A challenge needs at least one warrior to fight"},
  };
  // A mistake has to end the program with code 1 and leave standard output empty, so no part of a
  // report comes before the message.
  for (const Case& c : cases) {
    ProgramResult r = Hill(c.args, dir);
    EXPECT_EQ(r.code, 1) << c.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err + "\nRun with --help for more information.\n");
  }
  // A fraction is a valid limit, although 1e2 is refused above for its notation.
  ProgramResult fraction =
      Hill({"--challenge", "./dwarf.red", "--give-up-below", "87.5", "./imp.red"}, dir);
  EXPECT_EQ(fraction.code, 0) << fraction.err;
}

// The README's recipe, run as it stands there, in a folder where build/ and
// warriors/ are this build's and the project's.
TEST(HillChallenge, TheReadmesReplayOfAFirstLossGivesTheLoggedWinner) {
  std::ifstream readme(std::string(SKARMIX_SOURCE_DIR) + "/README.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(readme, line);) lines.push_back(line);
  // The recipe is recognised by an indented line with --slurpfile. Rewording it in the README
  // without that option makes this test fail at the check below.
  auto marker = std::ranges::find_if(lines, [](const std::string& l) {
    return l.starts_with("    ") && l.find("--slurpfile") != std::string::npos;
  });
  ASSERT_NE(marker, lines.end());
  // Widens from the marked line both ways over lines indented by four spaces. An empty line ends
  // the block, so the recipe must be written without one.
  auto begin = marker, end = marker;
  while (begin != lines.begin() && (begin - 1)->starts_with("    ")) --begin;
  while (end != lines.end() && end->starts_with("    ")) ++end;
  std::string script;
  for (auto it = begin; it != end; ++it) script += it->substr(4) + "\n";

  TempDir dir;
  // The recipe names its programs and warriors by relative paths, and the two links make those
  // lead to this build and the project's files.
  std::filesystem::create_directory_symlink(
      std::filesystem::path(SKARMIX_HILL_BINARY).parent_path(), dir.path() / "build");
  std::filesystem::create_directory_symlink(std::string(SKARMIX_SOURCE_DIR) + "/warriors",
                                            dir.path() / "warriors");
  // With set -e a failure in any plain command ends the script, so the exit code below does not
  // speak for the last command alone.
  dir.Write("recipe.sh", "set -e\n" + script);
  test::RunOptions options;
  // RunSkarmix starts whatever binary the options name, here the shell with the script as its
  // argument.
  options.binary = "/bin/bash";
  ProgramResult r = test::RunSkarmix({"recipe.sh"}, dir.path().string(), options);
  ASSERT_EQ(r.code, 0) << script << r.err;

  // The round it replayed is the first one the scanner won.
  std::ifstream reportFile(dir.path() / "report.json");
  // The recipe itself leaves report.json and rounds.jsonl in the folder, and the test reads both
  // back.
  const Json report = Json::parse(reportFile);
  const Json& challenger = report["challengers"][0];
  auto scanner = std::ranges::find_if(challenger["opponents"], [](const Json& row) {
    return row["file"] == "warriors/scanner.red";
  });
  ASSERT_NE(scanner, challenger["opponents"].end());
  // With no lost round there is nothing to replay. A change to the warriors or the recipe's
  // settings can bring that about.
  ASSERT_FALSE((*scanner)["first_loss"].is_null()) << "the recipe needs a lost round";
  std::optional<Json> lost;
  // Round numbers start again for each pair, so the number alone would also match rounds against
  // other opponents. The scanner has to be in the round too, on either side.
  for (const Json& round : LogLines(dir.path() / "rounds.jsonl"))
    if (round["round"] == (*scanner)["first_loss"] &&
        (round["warrior1"] == "warriors/scanner.red" ||
         round["warrior2"] == "warriors/scanner.red"))
      lost = round;
  ASSERT_TRUE(lost);
  EXPECT_NE((*lost)["winner"], 0);
  // The winner's number completes the key: a winner of 2 looks up "warrior2".
  EXPECT_EQ((*lost)["warrior" + (*lost)["winner"].dump()], "warriors/scanner.red");
  EXPECT_NE(r.out.find("\nLookout win\n"), std::string::npos) << r.out;
  // The replay must show this one round only, so no win for the dwarf may appear beside the
  // scanner's.
  EXPECT_EQ(r.out.find("Dwarf win"), std::string::npos) << r.out;
}

TEST(HillChallenge, FromAStoreAndFromMergedShardsAsFromOneRun) {
  ChallengeDir dir;
  const std::vector<std::string> args =
      With({"--challenge", "./dwarf.red", "--challenge", "./dead.red"}, Opponents);
  // Stored once, and sliced in three.
  ASSERT_EQ(Hill(With({"--db", "c.db"}, args), dir).code, 0);
  // The first character of the shard names its results file: "2/3" goes to part2.
  for (const char* shard : {"1/3", "2/3", "3/3"})
    ASSERT_EQ(
        Hill(With({"--shard", shard, "--results", std::string("part") + shard[0]}, args), dir).code,
        0);
  for (const char* format : {"json", "table"}) {
    // The report of one plain run, against which the stored and the merged one are compared as
    // whole text.
    const std::string one = Hill(With({"--format", format}, args), dir).out;
    ProgramResult stored =
        Hill(With({"--format", format, "--db", "c.db", "--rounds-log", "none.log"}, args), dir);
    EXPECT_EQ(stored.out, one) << format;
    // All pairs are already in the store, so the report has to come out without a single new
    // round.
    EXPECT_TRUE(LogLines(dir.path() / "none.log").empty()) << format;
    test::RunOptions options;
    options.binary = SKARMIX_HILL_BINARY;
    // Called without Hill, which would put --seed, -R and -C ahead of the word merge. The settings
    // still have to match those of the single run, as the report shows them.
    ProgramResult merged = test::RunSkarmix(
        {"merge", "--format", format, "part1", "part2", "part3"}, dir.path().string(), options);
    EXPECT_EQ(merged.out, one) << format << merged.err;
  }
  // Giving up from a store takes the held pairs as the fought ones.
  const std::vector<std::string> givingUp =
      With({"--format", "json", "--give-up-below", "150"}, args);
  // The store was filled without a limit and holds all pairs, even those a challenger skips after
  // giving up. The report must leave these out, just as a run that never fought them does.
  ProgramResult held = Hill(With({"--db", "c.db", "--rounds-log", "held.log"}, givingUp), dir);
  EXPECT_EQ(held.out, Hill(givingUp, dir).out);
  // The dead warrior: best 150 after two of four opponents, 75 after three.
  EXPECT_NE(held.out.find("\"gave_up_after\": 3"), std::string::npos) << held.out;
  EXPECT_TRUE(LogLines(dir.path() / "held.log").empty());
}

}  // namespace
}  // namespace skarmix
