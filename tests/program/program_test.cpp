// The built program, run headless on files in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "app/usage.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace skarmix {
namespace {

using test::RunSkarmix;
using test::TempDir;

const std::string RangeMessage =
    "Range error.\n\nValid range for each parameter:\n"
    "MaxCoreSize: 1 - 10000\nMaxProcs   : 1 - 10000\nCycles     : 1 - 1000000\n"
    "Rounds     : 1 - 128\nMaxInstr   : 1 - 240\nLOC1       : 0 - (MaxCoreSize - 1)\n"
    "LOC2       : 0 - (MaxCoreSize - 1)\nTURN       : 1 - 2\n";

std::string Fatal(const std::string& message) {
  return "\n" + message + "\nStop.\n";
}

TEST(Program, WithoutWarriorsPrintsTheUsage) {
  TempDir dir;
  test::ProgramResult r = RunSkarmix({}, dir.path());
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, UsageText("skarmix"));
  EXPECT_EQ(r.out.substr(0, 60), "USAGE: skarmix [-Option] [@Config_File] Warrior1 Warrior2...");
  EXPECT_EQ(r.err, "");
}

TEST(Program, OptionErrorsAndRanges) {
  struct Case {
    std::vector<std::string> args;
    std::string err;  // empty: accepted, the usage text follows
  } cases[] = {
      {{"-S"}, Fatal("Unknown argument or positive integer expected after: -S")},
      {{"-V", "7"}, Fatal("Unknown argument: -V")},
      {{"-Xy"}, Fatal("Unknown argument or positive integer expected after: -Xy")},
      {{"-nolist", "12"}, Fatal("Unknown argument: -nolist")},
      {{"-C", "65530"}, Fatal("Unknown argument or positive integer expected after: -C")},
      {{"-R", "+3"}, Fatal("Unknown argument or positive integer expected after: -R")},
      {{"-s", "100"}, ""},
      {{"-maxcoresize", "10000", "-MaxProc", "10000", "-cycle", "65529", "-round", "128",
        "-maxinstr", "240", "-turn", "2", "-loc1", "9999", "-loc2", "0"},
       ""},
      {{"-S", "1", "-P", "1", "-C", "1", "-R", "1", "-I", "1", "-T", "1", "-L1", "0"}, ""},
      {{"-V", "-V-", "-L", "-L-", "-D", "-D-", "-25", "-50", "-view", "-noview"}, ""},
      {{"-L1", "7999"}, ""},
      {{"-L1", "8000"}, RangeMessage},
      {{"-S", "100", "-L2", "100"}, RangeMessage},
      {{"-S", "0"}, RangeMessage},
      {{"-S", "10001"}, RangeMessage},
      {{"-P", "0"}, RangeMessage},
      {{"-P", "10001"}, RangeMessage},
      {{"-C", "0"}, RangeMessage},
      {{"-R", "0"}, RangeMessage},
      {{"-R", "129"}, RangeMessage},
      {{"-I", "0"}, RangeMessage},
      {{"-I", "241"}, RangeMessage},
      {{"-T", "0"}, RangeMessage},
      {{"-T", "3"}, RangeMessage},
  };
  TempDir dir;
  for (const Case& c : cases) {
    test::ProgramResult r = RunSkarmix(c.args, dir.path());
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    EXPECT_EQ(r.err, c.err) << joined;
    EXPECT_EQ(r.code, c.err.empty() ? 0 : 1) << joined;
    EXPECT_EQ(r.out, c.err.empty() ? UsageText("skarmix") : "") << joined;
  }
}

// Warriors of the tests: a six-line one and a single imp.
const char* SixLines =
    ";name Six\n;author Tester\nMOV 0, 1\nMOV 0, 1\nMOV 0, 1\n"
    "MOV 0, 1\nMOV 0, 1\nJMP -1\n";
const char* Imp = ";name Imp\n;author Tester\nMOV 0, 1\n";

// The six-line warrior's listing, its jump back written as JUMP.
std::string SixListing(const std::string& jump) {
  std::string listing = "Warrior Six by Tester\n";
  for (int i = 0; i < 5; ++i) listing += "MOV $0 $1\n";
  return listing + jump + "\n\n";
}

// The transcript of a battle whose ROUNDS rounds all end in a tie.
std::string TiedBattle(const std::string& first, const std::string& second, int rounds) {
  const std::string round = "\nSkarmix 88 [Version 1.00]\n1: " + first + "\n2: " + second + "\n";
  std::string out = "\n";
  for (int i = 1; i <= rounds; ++i) out += round + "Round " + std::to_string(i) + ": Tie\n";
  const std::string score =
      ": W:0/L:0/T:" + std::to_string(rounds) + ", Score: " + std::to_string(rounds) + "\n";
  return out + "\n" + first + score + second + score + "\n";
}

// Settings and warriors in the order they are given, and what comes of them.
TEST(Program, SettingsAndWarriorsInTheirOrder) {
  TempDir dir;
  dir.Write("six.red", SixLines);
  dir.Write("imp.red", Imp);
  dir.Write("x.cfg", "MAXCORESIZE 6000\n");
  dir.Write("a.cfg", "LIST OFF\n");
  dir.Write("s88.cfg", "LIST OFF\nMAXCORESIZE 500\n");
  dir.Write("bad.cfg", "# settings\nDISPLAY 43\n");
  dir.Write("range.cfg", "ROUND 129\nMAXINSTR 5\n");
  dir.Write("dwarf.red",
            ";name Dwarf\n;author Tester\n"
            "        ADD #4, bomb\n"
            "        MOV bomb, @bomb\n"
            "        JMP -2\n"
            "bomb    DAT #0, #0\n");
  dir.Write("duck.red", ";name Duck\nhere JMP here\n");
  dir.Write("back.red", ";name Back\nMOV 0, -1\nJMP -2\n");
  const std::string sampleImp = std::string(SKARMIX_SOURCE_DIR) + "/warriors/imp.red";
  const std::string tooLong = Fatal(
      "Number of instructions are 1 more than maximum allowed instructions\n"
      "Error on file: ./six.red");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* s88;
    int code;
    std::string out, err;
  } cases[] = {
      {"the configuration file is read after the first -S, and -S applies again",
       {"-S", "4000", "@x.cfg", "./six.red"},
       nullptr,
       0,
       SixListing("JMP $3999 $0"),
       ""},
      {"-I given after the first warrior still applies to it",
       {"./six.red", "-I", "5", "./imp.red"},
       nullptr,
       1,
       "",
       tooLong},
      {"the first warrior is assembled with the -I before it",
       {"-I", "6", "./six.red", "-I", "5", "./six.red"},
       nullptr,
       1,
       SixListing("JMP $7999 $0"),
       tooLong},
      {"the listing goes off before the first warrior and on again before the second",
       {"-L-", "./six.red", "-L", "./imp.red", "-R", "2", "-C", "1"},
       nullptr,
       0,
       "Warrior Imp by Tester\nMOV $0 $1\n\n" + TiedBattle("Six by Tester", "Imp by Tester", 2),
       ""},
      {"only the first configuration file is read; the second is not even opened",
       {"@a.cfg", "@missing.cfg", "./imp.red"},
       nullptr,
       0,
       "",
       ""},
      {"the S88 file comes before the command line", {"./imp.red"}, "s88.cfg", 0, "", ""},
      {"the command line overrides the S88 file",
       {"-L", "./imp.red"},
       "s88.cfg",
       0,
       "Warrior Imp by Tester\nMOV $0 $1\n\n",
       ""},
      {"a missing S88 file",
       {"./imp.red"},
       "nowhere.cfg",
       1,
       "",
       Fatal("Can't open configuration file nowhere.cfg")},
      {"a configuration line in error",
       {"@bad.cfg"},
       nullptr,
       1,
       "",
       Fatal("Configuration file: BAD.CFG\nLine 2: DISPLAY 43\n"
             "Valid arguments for DISPLAY are 25 or 50")},
      {"a configuration value out of range", {"@range.cfg"}, nullptr, 1, "", RangeMessage},
      {"a third warrior is refused",
       {"-L-", "./imp.red", "./imp.red", "./imp.red"},
       nullptr,
       1,
       "",
       Fatal("Too many warriors at one time")},
      {"two imps never die: every round is a tie",
       {"-L-", "-R", "3", sampleImp, sampleImp},
       nullptr,
       0,
       TiedBattle("Imp by Skarmix team", "Imp by Skarmix team", 3),
       ""},
      // The dwarf's bombs land on every fourth cell after its DAT: 103 is hit.
      {"a known winner, the dwarf moving first",
       {"-L-", "-L1", "0", "-L2", "103", "-T", "1", "./dwarf.red", "./duck.red"},
       nullptr,
       0,
       "\nDwarf win\n\n",
       ""},
      {"a known winner, the duck moving first",
       {"-L-", "-L1", "0", "-L2", "103", "-T", "2", "./dwarf.red", "./duck.red"},
       nullptr,
       0,
       "\nDwarf win\n\n",
       ""},
      {"a known winner, without the view",
       {"-L-", "-NOVIEW", "-L1", "0", "-L2", "103", "-T", "1", "./dwarf.red", "./duck.red"},
       nullptr,
       0,
       "\n\nSkarmix 88 [Version 1.00]\n1: Dwarf by Tester\n2: Duck by Unknown\nDwarf win\n\n",
       ""},
      // The first warrior is assembled for a core of 10000, then a second -S
      // shrinks the core: its fields -1 and -2 must still mean the cells just
      // before it, not addresses far outside the core.
      {"a warrior assembled for a larger core fights inside the smaller one",
       {"-L-", "-S", "10000", "./back.red", "-S", "100", "-L1", "0", "-L2", "50", "./imp.red"},
       nullptr,
       0,
       "\nTie\n\n",
       ""},
  };
  for (const Case& c : cases) {
    test::ProgramResult r = RunSkarmix(c.args, dir.path(), c.s88);
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
  }
}

// Output that cannot be written ends the program with a message naming
// what was lost and why; a reader that went away ends it quietly, at once,
// by SIGPIPE, whether the program was started with SIGPIPE ignored or not.
TEST(Program, OutputThatCannotBeWritten) {
  TempDir dir;
  dir.Write("imp.red", Imp);
  // A battle of 128 rounds of a million cycles: a program that went on
  // after a failed write would be seen to take its time.
  dir.Write("long.cfg", "CYCLE 1000000\nLIST OFF\n");
  using Args = std::vector<std::string>;
  using test::Output;
  struct Content {
    const char* what;
    Args args;
  } contents[] = {
      {"the listing", {"./imp.red"}},
      {"the usage text", {}},
      {"the battle transcript", {"-R", "128", "@long.cfg", "./imp.red", "./imp.red"}},
  };
  struct Failing {
    Output output;
    int error;
  } failings[] = {{Output::FullDisk, ENOSPC}, {Output::Closed, EBADF}};
  for (const Content& c : contents) {
    for (const Failing& f : failings) {
      test::ProgramResult r = RunSkarmix(c.args, dir.path(), {.output = f.output});
      EXPECT_EQ(r.err, std::string("Can't write ") + c.what +
                           " to standard output: " + std::strerror(f.error) + "\n")
          << c.what << ", " << std::strerror(f.error);
      EXPECT_EQ(r.code, 1) << c.what << ", " << std::strerror(f.error);
    }
    for (bool ignored : {false, true}) {
      test::RunOptions options{.output = Output::GoneReader};
      if (ignored) options.ignored = {SIGPIPE};
      test::ProgramResult r = RunSkarmix(c.args, dir.path(), options);
      EXPECT_EQ(r.err, "") << c.what << ", SIGPIPE ignored: " << ignored;
      EXPECT_EQ(r.signal, SIGPIPE) << c.what << ", SIGPIPE ignored: " << ignored;
    }
  }
}

// A stop signal during a long headless battle ends it as Esc does: the
// results of the rounds fought, the scores so far and "Program halted", in
// whole lines; then the program ends by that signal. A stop signal ignored
// from the start, as under nohup, stays ignored.
TEST(Program, StopSignalsEndABattleLikeEsc) {
  TempDir dir;
  dir.Write("imp.red", Imp);
  dir.Write("long.cfg", "CYCLE 1000000\nRESPONSE 1\nLIST OFF\n");
  const std::string round = "\nSkarmix 88 [Version 1.00]\n1: Imp by Tester\n2: Imp by Tester\n";
  struct Case {
    std::vector<int> sent;  // one signal after each round's result
    std::vector<int> ignored;
    int ends;
  } cases[] = {
      {{SIGINT}, {}, SIGINT},
      {{SIGTERM}, {}, SIGTERM},
      {{SIGHUP}, {}, SIGHUP},
      {{SIGHUP, SIGTERM}, {SIGHUP}, SIGTERM},
      {{SIGINT, SIGHUP}, {SIGINT}, SIGHUP},
  };
  for (const Case& c : cases) {
    std::string name = strsignal(c.ends);
    size_t sent = 0;
    test::RunOptions options;
    options.ignored = c.ignored;
    // Once a round's result and the next round's first lines are out, the
    // battle is in that next round.
    options.watch = [&](pid_t pid, const std::string& out) {
      std::string next = "Round " + std::to_string(sent + 1) + ": Tie\n" + round;
      if (sent < c.sent.size() && out.find(next) != std::string::npos) kill(pid, c.sent[sent++]);
    };
    test::ProgramResult r =
        RunSkarmix({"-R", "128", "@long.cfg", "./imp.red", "./imp.red"}, dir.path(), options);
    int fought = 0;
    while (r.out.find("Round " + std::to_string(fought + 1) + ": Tie\n") != std::string::npos)
      ++fought;
    std::string rounds = "\n";
    for (int i = 1; i <= fought; ++i) rounds += round + "Round " + std::to_string(i) + ": Tie\n";
    std::string score = "Imp by Tester: W:0/L:0/T:" + std::to_string(fought) +
                        ", Score: " + std::to_string(fought) + "\n";
    EXPECT_EQ(sent, c.sent.size()) << name;
    EXPECT_LT(fought, 128) << name;
    EXPECT_TRUE(r.out.starts_with(rounds)) << name << ": rounds 1 to " << fought;
    EXPECT_EQ(r.out.substr(std::min(rounds.size(), r.out.size())),
              round + "\n" + score + score + "\nProgram halted\n\n")
        << name;
    EXPECT_EQ(r.err, "") << name;
    EXPECT_EQ(r.signal, c.ends) << name;
  }
}

// A warrior's name that would set a terminal's title and clear it reaches a
// terminal as visible text, in the listing and in a diagnostic; a file or a
// pipe gets the bytes as they are.
TEST(Program, ControlBytesFromFilesReachATerminalVisible) {
  TempDir dir;
  const std::string name = "Evil\x1b]0;Owned\x07\x1b[2J\rName";
  const std::string shownName = "Evil^[]0;Owned^G^[[2J^MName";
  dir.Write("evil.red", ";name " + name + "\n;author Tab\tby\nMOV 0, 1\n");
  dir.Write("bad.red", ";name " + name + "\nMOV 0, \x1b[2J\n");
  using test::Output;
  struct Case {
    const char* file;
    Output output;
    std::string out;
    std::string err;
  } cases[] = {
      {"./evil.red", Output::Terminal, "Warrior " + shownName + " by Tab\tby\nMOV $0 $1\n\n", ""},
      {"./evil.red", Output::Pipe, "Warrior " + name + " by Tab\tby\nMOV $0 $1\n\n", ""},
      {"./bad.red", Output::Terminal,
       shownName + " (./bad.red)\nLine 2: MOV 0, ^[[2J\n\nPunctuation error: '^['\nStop.\n", ""},
      {"./bad.red", Output::Pipe, "",
       name + " (./bad.red)\nLine 2: MOV 0, \x1b[2J\n\nPunctuation error: '\x1b'\nStop.\n"},
  };
  for (const Case& c : cases) {
    test::ProgramResult r = RunSkarmix({c.file}, dir.path(), {.output = c.output});
    EXPECT_EQ(r.out, c.out) << c.file;
    EXPECT_EQ(r.err, c.err) << c.file;
  }
}

// Configuration lists of 243 empty entries each, in a folder of 3000 files:
// 59049 names to try, all the same one, and the same answer as for one.
TEST(Program, AWarriorMissingFromAFullFolderIsReportedAsBefore) {
  TempDir dir;
  for (int i = 0; i < 3000; ++i) dir.Write("warrior" + std::to_string(i) + ".red", "");
  dir.Write("many.cfg",
            "DIRECTORY " + std::string(243, ';') + "\nEXTENSION " + std::string(243, ';') + "\n");
  test::ProgramResult r = RunSkarmix({"@many.cfg", "missing"}, dir.path());
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, Fatal("Can't find warrior associated with MISSING"));
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace skarmix
