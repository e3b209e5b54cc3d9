// The built round robin, run on the warriors of the benchmark hill and on
// files in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hill/hill_warrior.h"
#include "hill/json_bytes.h"
#include "hill/round_fighter.h"
#include "hill/rounds_log.h"
#include "support/capture_console.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace skarmix {
namespace {

using Json = nlohmann::json;
using test::Output;
using test::ProgramResult;
using test::RunOptions;
using test::TempDir;

// The path ends in a slash, so a warrior's file name can be appended as it is. Being built on the
// source directory, it doesn't depend on the folder a test runs the program in.
const std::string HillDir = std::string(SKARMIX_SOURCE_DIR) + "/warriors/hill/";

// Runs the round robin through the shared runner. The options come by value, so setting the binary
// here leaves the caller's copy alone and one RunOptions can serve several runs. Any binary the
// caller had set is replaced. Calls to test::RunSkarmix without this wrapper are the ones that
// replay rounds in the two-warrior program.
ProgramResult RunHill(std::vector<std::string> args, const std::string& dir = SKARMIX_SOURCE_DIR,
                      RunOptions options = {}) {
  options.binary = SKARMIX_HILL_BINARY;
  return test::RunSkarmix(args, dir, options);
}

// The winner of a two-warrior program's single round, 0 for a tie, from its
// transcript's last result line and the warriors' names.
int Winner(const std::string& transcript, const std::string& name1, const std::string& name2) {
  std::istringstream lines(transcript);
  std::string line, result;
  // Each matching line replaces the one before, so the last result in the transcript counts.
  while (std::getline(lines, line))
    if (line == "Tie" || line.ends_with(" win")) result = line;
  if (result == name1 + " win") return 1;
  if (result == name2 + " win") return 2;
  // A transcript with no result line, or with a winner of neither name, gives -1. No recorded
  // winner has that value, so a broken replay fails the comparison and can't pass for a tie. The
  // two names must differ, or a win by the second would be read as 1.
  return result == "Tie" ? 0 : -1;
}

TEST(HillProgram, ASmallHillHasTheOutcomesItsWarriorsCanHave) {
  ProgramResult r =
      RunHill({"--seed", "5", "--format", "json", HillDir + "imp.red", HillDir + "dwarf4.red",
               HillDir + "suicide_check.red", HillDir + "core_clear.red"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  Json json = Json::parse(r.out);
  // The whole object is compared, so a missing or additional setting fails too. Only the seed is
  // given on the command line; the other five values are the defaults.
  EXPECT_EQ(json["settings"], Json::parse(R"({"rounds": 100, "cycles": 80000, "core_size": 8000,
                                              "max_proc": 8000, "max_instr": 100, "seed": 5})"));
  EXPECT_EQ(json["partial"], false);
  std::map<std::string, Json> pairs;
  for (const Json& p : json["pairs"]) {
    std::string a = p["warrior1"], b = p["warrior2"];
    // Pairs are keyed by their two file names without folders, in the order the pair reports them,
    // which the lookups below expect to be the order of the command line. A wrong key would make
    // an empty entry, whose fields equal no number.
    pairs[a.substr(a.rfind('/') + 1) + " " + b.substr(b.rfind('/') + 1)] = p;
    EXPECT_EQ(p["wins1"].get<int>() + p["wins2"].get<int>() + p["ties"].get<int>(), 100);
  }
  // Four warriors make 4 x 3 / 2 = 6 pairs.
  ASSERT_EQ(pairs.size(), 6u);
  // An imp and a warrior sitting still cannot kill each other: the imp
  // turns the sitter into an imp.
  EXPECT_EQ(pairs["imp.red suicide_check.red"]["ties"], 100);
  // The imp never kills; the dwarf kills it now and then.
  EXPECT_EQ(pairs["imp.red dwarf4.red"]["wins1"], 0);
  EXPECT_GT(pairs["imp.red dwarf4.red"]["wins2"], 0);
  // The dwarf hits the sitter when it stands a multiple of four away.
  EXPECT_EQ(pairs["dwarf4.red suicide_check.red"]["wins2"], 0);
  // A quarter of the distances in a core of 8000 are multiples of four, so about 25 wins in 100
  // rounds are to be expected. The bounds of 10 and 40 leave wide room around that, so they
  // needn't change with the seed.
  EXPECT_GT(pairs["dwarf4.red suicide_check.red"]["wins1"], 10);
  EXPECT_GT(pairs["dwarf4.red suicide_check.red"]["ties"], 40);
  // The sweeper clears every cell of the core before its own.
  EXPECT_EQ(pairs["suicide_check.red core_clear.red"]["wins2"], 100);

  // The sitter ranks last with no win at all; scores follow 3/1.
  const Json& last = json["warriors"][3];
  // The warriors are listed by rank, so index 3 holds the last of the four.
  EXPECT_EQ(last["name"], "Sitter");
  EXPECT_EQ(last["wins"], 0);
  EXPECT_EQ(last["rank"], 4);
  for (const Json& w : json["warriors"])
    EXPECT_EQ(w["score"], 3 * w["wins"].get<int>() + w["ties"].get<int>());
}

TEST(HillProgram, TheSameSeedGivesTheSameOutputForAnyJobs) {
  std::vector<std::string> args = {"--seed", "77", "-R", "30", "--format", "json"};
  for (const char* w : {"dwarf5.red", "cmp_scanner.red", "replicator.red", "vampire.red",
                        "imp_spiral3.red", "twin_bomber.red"})
    args.push_back(HillDir + w);
  // The job count has to stay the last argument: the second run changes nothing but args.back().
  args.push_back("--jobs");
  args.push_back("1");
  ProgramResult one = RunHill(args);
  args.back() = "8";
  ProgramResult eight = RunHill(args);
  ASSERT_EQ(one.code, 0) << one.err;
  // The outputs are compared byte for byte, so the JSON can't hold anything that varies with the
  // number of jobs, the time taken or the order in which pairs finish. Six warriors at 30 rounds
  // give 15 x 30 = 450 rounds to share out.
  EXPECT_EQ(one.out, eight.out);
  EXPECT_NE(one.out.find("\"seed\": 77"), std::string::npos);
}

TEST(HillProgram, EveryRoundOfTheLogReplaysInTheTwoWarriorProgram) {
  TempDir dir;
  const std::string log = (dir.path() / "rounds.jsonl").string();
  // Short rounds keep the replays quick; the replay is given the same.
  ProgramResult r =
      RunHill({"--seed", "9", "-R", "5", "-C", "20000", "-S", "7000", "--format", "json",
               "--rounds-log", log, HillDir + "dwarf4.red", HillDir + "jmz_scanner.red",
               HillDir + "imp.red", HillDir + "vampire.red"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::map<std::string, std::string> names;
  const Json json = Json::parse(r.out);
  // The log names warriors by file while a transcript names the winner by its name, so the
  // report's warriors serve to translate one to the other.
  for (const Json& w : json["warriors"]) names[w["file"]] = w["name"];

  std::ifstream lines(log);
  std::string line;
  int rounds = 0;
  while (std::getline(lines, line)) {
    Json round = Json::parse(line);
    ++rounds;
    std::string w1 = round["warrior1"], w2 = round["warrior2"];
    // One logged round becomes one battle: the two locations and the first mover come from the
    // log, and a JSON integer's dump() is just its digits. The cycle limit and core size must
    // equal those of the run above, or the same placement could end differently.
    ProgramResult replay =
        test::RunSkarmix({"-C", "20000", "-S", "7000", "-R", "1", "-L1", round["location1"].dump(),
                          "-L2", round["location2"].dump(), "-T", round["first"].dump(), w1, w2},
                         SKARMIX_SOURCE_DIR);
    EXPECT_EQ(Winner(replay.out, names[w1], names[w2]), round["winner"].get<int>()) << line;
  }
  // Six pairs of five rounds make 30 lines. Without this count an empty log would pass, as the
  // loop would have checked nothing.
  EXPECT_EQ(rounds, 6 * 5);
}

TEST(HillProgram, ARoundPlacedAtTheLastCellOfTheLargestCoreIsLoggedTurned) {
  // The two-warrior program reads a requested 9999 as "random": such a
  // round is logged turned round the core, and still replays.
  Settings settings;
  // Both settings are one below the number they stand for: a highest address of 9999 is a core of
  // 10000 cells, and 3999 is a limit of 4000 cycles. The log line and the replay below take the
  // full numbers.
  settings.MaxAddress = 9999;
  settings.Cycles = 3999;
  test::CaptureConsole console;
  const std::vector<HillWarrior> warriors =
      AssembleWarriors({HillDir + "dwarf4.red", HillDir + "suicide_check.red"}, settings, console);
  RoundFighter fighter(settings);
  RoundRecord record{};
  uint32_t round = 1;
  // Tries round after round until one warrior is placed at cell 9999. The bound turns a placement
  // that never occurs into a failed assertion instead of an endless loop.
  for (; round < 200000; ++round) {
    record = fighter.Fight(warriors[0], warriors[1], 1, 0, round);
    if (record.location1 == 9999 || record.location2 == 9999) break;
  }
  ASSERT_TRUE(record.location1 == 9999 || record.location2 == 9999);
  Json logged = Json::parse(RoundLogLine(warriors[0], warriors[1], record, 10000));
  const int l1 = logged["location1"], l2 = logged["location2"];
  EXPECT_NE(l1, 9999);
  EXPECT_NE(l2, 9999);
  // Turning a round moves both warriors by the same amount, so the distance from the first to the
  // second must stay the same modulo the core. For example, 9999 and 4000 turned by one become 0
  // and 4001, and both give 4001. The 10000 is added before the remainder because C++ gives a
  // negative remainder for a negative difference.
  EXPECT_EQ((l2 - l1 + 10000) % 10000, (record.location2 - record.location1 + 10000) % 10000);
  ProgramResult replay = test::RunSkarmix(
      {"-C", "4000", "-S", "10000", "-R", "1", "-L1", std::to_string(l1), "-L2", std::to_string(l2),
       "-T", logged["first"].dump(), warriors[0].File, warriors[1].File},
      SKARMIX_SOURCE_DIR);
  EXPECT_EQ(Winner(replay.out, "Dwarf Four", "Sitter"), record.winner);
}

TEST(HillProgram, OptionErrorsEndBeforeAnyBattle) {
  const std::string imp = HillDir + "imp.red", dwarf = HillDir + "dwarf4.red";
  struct Case {
    std::vector<std::string> args;
    std::string err;  // the first line of standard error
  } cases[] = {
      {{"-R", "0", imp, dwarf}, "--rounds: Value 0 not in range 1 to 100000"},
      {{"--rounds", "100001", imp, dwarf}, "--rounds: Value 100001 not in range 1 to 100000"},
      {{"-C", "1000001", imp, dwarf}, "--cycles: Value 1000001 not in range 1 to 1000000"},
      {{"-S", "10001", imp, dwarf}, "--core-size: Value 10001 not in range 1 to 10000"},
      {{"-P", "0", imp, dwarf}, "--max-proc: Value 0 not in range 1 to 10000"},
      {{"-I", "241", imp, dwarf}, "--max-instr: Value 241 not in range 1 to 240"},
      {{"-S", "big", imp, dwarf}, "--core-size: Value big is not a number"},
      // Decimal digits only, as for --seed.
      {{"-R", "0x10", imp, dwarf}, "--rounds: Value 0x10 is not a number"},
      {{"-R", "+5", imp, dwarf}, "--rounds: Value +5 is not a number"},
      {{"-R", " 5", imp, dwarf}, "--rounds: Value  5 is not a number"},
      {{"-R", "abc", imp, dwarf}, "--rounds: Value abc is not a number"},
      {{"--jobs", "4x", imp, dwarf}, "--jobs: Value 4x is not a number"},
      {{"--jobs", "0", imp, dwarf}, "--jobs: Value 0 not in range 1 to 4096"},
      {{"--seed", "0x10", imp, dwarf},
       "--seed: Value 0x10 is not a number from 0 to 18446744073709551615"},
      // An empty name would mean no file at all.
      {{"--db", "", imp, dwarf}, "--db: Value is empty: a file name is needed"},
      {{"--results", "", imp, dwarf}, "--results: Value is empty: a file name is needed"},
      {{"--rounds-log", "", imp, dwarf}, "--rounds-log: Value is empty: a file name is needed"},
      {{"--challenge", "", imp, dwarf}, "--challenge: Value is empty: a file name is needed"},
      {{"--seed", "-1", imp, dwarf},
       "--seed: Value -1 is not a number from 0 to 18446744073709551615"},
      {{"--seed", "18446744073709551616", imp, dwarf},
       "--seed: Value 18446744073709551616 is not a number from 0 to 18446744073709551615"},
      {{"--format", "xml", imp, dwarf}, "--format: xml not in {table,csv,json}"},
      {{"--bogus", imp, dwarf}, "The following argument was not expected: --bogus"},
      {{imp}, "A round robin needs at least two warriors"},
      {{}, "A round robin needs at least two warriors"},
  };
  // Standard error is compared whole: the message, then the hint about --help, and nothing else.
  // In the cases with an option the two warriors are good files, so the option alone can cause the
  // failure.
  for (const Case& c : cases) {
    ProgramResult r = RunHill(c.args);
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    EXPECT_EQ(r.code, 1) << joined;
    EXPECT_EQ(r.out, "") << joined;
    EXPECT_EQ(r.err, c.err + "\nRun with --help for more information.\n") << joined;
  }

  ProgramResult help = RunHill({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option : {"-R,--rounds", "-C,--cycles", "-S,--core-size", "-P,--max-proc",
                             "-I,--max-instr", "--format", "--challenge", "--give-up-below",
                             "--seed", "--rounds-log", "--jobs", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;

  // --version ends the program before any warrior is looked at.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"},
                                               {"-R", "5", "--version", imp, dwarf},
                                               {"--version", "no_such_warrior.red"}}) {
    ProgramResult version = RunHill(args);
    EXPECT_EQ(version.code, 0) << args.size();
    EXPECT_EQ(version.err, "") << args.size();
    // regex_match has to match the entire output, so one line with a two-part version number is
    // all that may be printed.
    EXPECT_TRUE(std::regex_match(version.out,
                                 std::regex("skarmix-hill \\(Skarmix 88\\) [0-9]+\\.[0-9]+\n")))
        << version.out;
  }

  // The limits themselves are accepted.
  ProgramResult bounds =
      RunHill({"-R", "1", "-C", "1000000", "-S", "10000", "-P", "10000", "-I", "240", imp, dwarf});
  // Both warriors must assemble and fight under these values; the round count stays at its lower
  // limit to keep a battle of up to a million cycles short.
  EXPECT_EQ(bounds.code, 0) << bounds.err;
}

TEST(HillProgram, AWarriorThatDoesNotAssembleStopsTheRun) {
  TempDir dir;
  dir.Write("good.red", ";name Good\nMOV 0, 1\n");
  dir.Write("bad.red", ";name Bad\nMOV 0, 1\nFLY 3, 4\n");
  dir.Write("warned.red", ";name Warned\nJMP 0 1\n");
  const std::string log = (dir.path() / "log.jsonl").string();
  // The program runs inside the temporary folder, so the relative names given here are the ones
  // its messages repeat.
  ProgramResult bad = RunHill({"--rounds-log", log, "./good.red", "./bad.red"}, dir.path());
  EXPECT_EQ(bad.code, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("Bad (./bad.red)\nLine 3: FLY 3, 4\n"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("Stop.\n"), std::string::npos);
  // The log must not be created before all warriors have assembled, so a run stopped here leaves
  // no file behind.
  EXPECT_FALSE(std::filesystem::exists(log));

  ProgramResult missing = RunHill({"./good.red", "./none.red"}, dir.path());
  EXPECT_EQ(missing.code, 1);
  // The message shows the name in capitals, the form in which names are matched when case is
  // ignored.
  EXPECT_EQ(missing.err, "\nCan't find warrior associated with ./NONE.RED\nStop.\n");

  // Names are taken ignoring case, so two files can answer to one.
  dir.Write("case/Imp.red", ";name One\nJMP 0\n");
  // The two files differ only in case, so this part needs a file system that keeps such names
  // apart.
  dir.Write("case/imp.red", ";name Two\nJMP 0\n");
  ProgramResult twice = RunHill({"./good.red", "./case/imp.red"}, dir.path());
  EXPECT_EQ(twice.code, 1);
  EXPECT_EQ(twice.err,
            "\nFiles ./case/Imp.red and ./case/imp.red all match ./CASE/IMP.RED, as names are "
            "taken ignoring case: rename all but one.\nStop.\n");

  // A warning is told and the run goes on without waiting for a key.
  ProgramResult warned = RunHill({"-R", "2", "./good.red", "./warned.red"}, dir.path());
  EXPECT_EQ(warned.code, 0);
  EXPECT_NE(warned.err.find("Warning: Warned (./warned.red)\nLine 2: JMP 0 1\n"), std::string::npos)
      << warned.err;
  EXPECT_NE(warned.out.find("Warned"), std::string::npos);

  ProgramResult noLog =
      RunHill({"--rounds-log", "./no/such/folder/log", "./good.red", "./warned.red"}, dir.path());
  EXPECT_EQ(noLog.code, 1);
  EXPECT_EQ(noLog.out, "");
  // Only the start of the message is looked for, since the reason given after the colon is left
  // open.
  EXPECT_NE(noLog.err.find("Can't write the rounds log ./no/such/folder/log: "), std::string::npos)
      << noLog.err;
}

TEST(HillProgram, ProgressIsShownOnATerminalOnly) {
  // The first line is drawn as the run starts.
  std::vector<std::string> args = {"--seed", "2", "-R", "10", "--jobs", "2"};
  for (const char* w : {"imp.red", "suicide_check.red", "imp_pair.red", "jmp_bomber.red"})
    args.push_back(HillDir + w);
  RunOptions terminal;
  terminal.output = Output::Terminal;
  ProgramResult shown = RunHill(args, SKARMIX_SOURCE_DIR, terminal);
  EXPECT_EQ(shown.code, 0);
  // Four warriors make six pairs, and ten rounds each give the total of 60.
  EXPECT_NE(shown.out.find("/60 rounds  "), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find(" rounds/s"), std::string::npos);
  // The line is erased before the table is written.
  EXPECT_NE(shown.out.find("\r\x1b[KRound robin of 4 warriors"), std::string::npos);

  ProgramResult piped = RunHill(args);
  EXPECT_EQ(piped.code, 0);
  EXPECT_EQ(piped.err, "");
  // The progress line is redrawn with carriage returns, so a single one in piped output would show
  // that progress had leaked into it.
  EXPECT_EQ(piped.out.find('\r'), std::string::npos);
}

TEST(HillProgram, AStopSignalGivesTheStandingsOfFinishedPairs) {
  std::vector<std::string> args = {"--seed", "2", "-R", "400", "--jobs", "2"};
  for (const char* w : {"imp.red", "suicide_check.red", "imp_pair.red", "jmp_bomber.red"})
    args.push_back(HillDir + w);
  for (int signal : {SIGINT, SIGTERM}) {
    RunOptions options;
    options.output = Output::Terminal;
    bool sent = false;
    // The second progress line shows the run well under way.
    options.watch = [&](pid_t pid, const std::string& out) {
      // Looks for two occurrences of the rate, the second search starting just past the first hit.
      // The sent flag keeps the signal to one, however often the callback is called afterwards.
      size_t first = out.find(" rounds/s");
      if (!sent && first != std::string::npos &&
          out.find(" rounds/s", first + 1) != std::string::npos) {
        kill(pid, signal);
        sent = true;
      }
    };
    ProgramResult r = RunHill(args, SKARMIX_SOURCE_DIR, options);
    // If the run ended before its second progress line, no signal was sent and the checks below
    // would mean nothing.
    ASSERT_TRUE(sent);
    // The process must end by the signal itself, not with an exit code, so that whoever started it
    // can see it was stopped. The standings still have to be written before that.
    EXPECT_EQ(r.signal, signal);
    EXPECT_NE(r.out.find("Partial: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" of 6 pairs finished\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Rank  Score"), std::string::npos);
  }
}

TEST(HillProgram, OutputErrorsAreReported) {
  const std::vector<std::string> args = {"-R", "2", HillDir + "imp.red", HillDir + "dwarf4.red"};
  RunOptions full;
  full.output = Output::FullDisk;
  ProgramResult r = RunHill(args, SKARMIX_SOURCE_DIR, full);
  EXPECT_EQ(r.code, 1);
  // The exact text includes the system's reason, so the error has to be kept from the failed write
  // until it is reported.
  EXPECT_EQ(r.err, "Can't write the standings to standard output: No space left on device\n");

  RunOptions gone;
  gone.output = Output::GoneReader;
  r = RunHill(args, SKARMIX_SOURCE_DIR, gone);
  // A reader that has gone away ends the program by SIGPIPE with no message, unlike a full disk,
  // which is an error to report.
  EXPECT_EQ(r.signal, SIGPIPE);
  EXPECT_EQ(r.err, "");

  // Each output named for what it is.
  r = RunHill({"--help"}, SKARMIX_SOURCE_DIR, full);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Can't write the help to standard output: No space left on device\n");
  r = RunHill({"--shard", "1/1", "-R", "2", HillDir + "imp.red", HillDir + "dwarf4.red"},
              SKARMIX_SOURCE_DIR, full);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Can't write the results to standard output: No space left on device.\n");
}

// Display columns of TEXT in UTF-8, as the test writes it: a character a
// column.
size_t Columns(const std::string& text) {
  // Counts each byte except UTF-8 continuation bytes, whose top two bits are 10. In "Zo\xc3\xab"
  // the byte c3 counts and ab doesn't, so four bytes make three columns. Double-width and
  // combining characters would be miscounted, so the names in the test must avoid them.
  return static_cast<size_t>(std::ranges::count_if(
      text, [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

TEST(HillProgram, NamesOfAnyBytesLineUpInTheTableAndComeBackFromJson) {
  // The first warrior's text is split after \x9c because a hex escape takes in every hex digit
  // that follows, and would swallow the "be" of "ber".
  TempDir dir;
  // UTF-8, a terminal's escape, and a byte of Latin-1 in a file's name.
  dir.Write("a.red",
            ";name Caf\xc3\xa9 \xc3\x9c"
            "ber\n;author Zo\xc3\xab\nJMP 0\n");
  dir.Write("b.red", ";name Red\x1b[31m\n;author Plain\nMOV 0, 1\n");
  dir.Write("caf\xe9.red", ";name Latin\n;author Old\nDAT #0\n");
  const std::vector<std::string> warriors = {"./a.red", "./b.red", "./caf\xe9.red"};
  std::vector<std::string> args = {"-R", "2", "--rounds-log", "log"};
  args.insert(args.end(), warriors.begin(), warriors.end());
  ProgramResult table = RunHill(args, dir.path());
  ASSERT_EQ(table.code, 0) << table.err;
  EXPECT_NE(table.out.find("Red^[[31m"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("./caf<E9>.red"), std::string::npos) << table.out;
  // Every row's author column starts where the header's does.
  std::istringstream lines(table.out);
  std::string line;
  std::vector<size_t> columns;
  while (std::getline(lines, line))
    for (const char* author : {"Author", "Zo\xc3\xab", "Plain", "Old"})
      if (size_t at = line.find(author); at != std::string::npos) {
        // The text before the author is measured in columns, as byte offsets would differ between
        // rows with and without UTF-8 characters. The break keeps it to one entry a line.
        columns.push_back(Columns(line.substr(0, at)));
        break;
      }
  // The header and three warriors. Fewer would mean an author was not found as written, and the
  // comparison below would then skip that row.
  ASSERT_EQ(columns.size(), 4u) << table.out;
  for (size_t c : columns) EXPECT_EQ(c, columns[0]) << table.out;

  // JSON gives every file name back, byte for byte.
  args.insert(args.begin(), {"--format", "json"});
  ProgramResult json = RunHill(args, dir.path());
  ASSERT_EQ(json.code, 0) << json.err;
  std::set<std::string> files;
  const Json report = Json::parse(json.out);
  for (const Json& w : report["warriors"])
    files.insert(BytesFromJson(w["file"].get<std::string>()));
  // The byte e9 alone is not valid UTF-8, so a JSON string can't carry that file name as it is.
  // BytesFromJson must turn the written form back into the original bytes.
  EXPECT_EQ(files, std::set<std::string>(warriors.begin(), warriors.end()));
  std::ifstream log(dir.path() / "log");
  std::set<std::string> logged;
  while (std::getline(log, line))
    logged.insert(BytesFromJson(Json::parse(line)["warrior2"].get<std::string>()));
  // The pairs are first-second, first-third and second-third, so the first warrior never appears
  // as warrior2. Collecting into a set removes the repeats from several rounds and pairs.
  EXPECT_EQ(logged, std::set<std::string>(warriors.begin() + 1, warriors.end()));
}

}  // namespace
}  // namespace skarmix
