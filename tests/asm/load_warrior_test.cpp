/*
 * Tests the way from a command-line argument to a loaded warrior. The first tests check pure
 * string work: splitting the directory and extension lists and building the ordered file names to
 * try. The Loading tests then write real files, load them through AsmRun and compare the warrior
 * record, the listing or the error text with what is expected. Limits on lines, line length,
 * instructions and warriors are tried at their edges, and random bytes close the suite.
 */
#include "asm/load_warrior.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "asm/file_search.h"
#include "asm_fixture.h"

namespace skarmix {
namespace {

using Lines = std::vector<std::string>;
using test::AsmRun;
using test::InDirectory;
using test::TempDir;

// A semicolon ends an entry rather than parting two: "red;txt;" has two entries, and ";" has one,
// which is empty. A last entry needs no semicolon, but an empty rest adds nothing.
TEST(FileSearch, ListsSplitAtSemicolons) {
  struct Case {
    const char* list;
    Lines entries;
  } cases[] = {
      {"", {}},
      {";", {""}},
      {"red", {"red"}},
      {"red;txt;", {"red", "txt"}},
      {";C:\\WAR", {"", "C:\\WAR"}},
      {"a;;b", {"a", "", "b"}},
      {";;", {"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitList(c.list), c.entries) << c.list;
}

// Directories form the outer loop and extensions the inner one. An empty directory entry means the
// current folder, so an empty list, having no entry, yields no name at all for a bare argument. An
// argument with a path or drive skips the directory list, and one with a dot skips the extension
// list.
TEST(FileSearch, CandidatesInOrder) {
  struct Case {
    const char* arg;
    std::string directory;
    std::string extension;
    Lines names;
  } cases[] = {
      {"RUNNER",
       ";C:\\WAR",
       "red;txt",
       {".\\RUNNER.red", ".\\RUNNER.txt", "C:\\WAR\\RUNNER.red", "C:\\WAR\\RUNNER.txt"}},
      {"RUNNER.RED", ";C:\\WAR", "red;txt", {".\\RUNNER.RED", "C:\\WAR\\RUNNER.RED"}},
      {"RUNNER.RED", "", "red", {}},
      {"RUNNER", ";", "", {}},
      {"RUNNER", ";", ";red", {".\\RUNNER.", ".\\RUNNER.red"}},
      {".\\RUNNER.RED", "", "", {".\\RUNNER.RED"}},
      {"WAR\\RUNNER", "X", "red;txt", {"WAR\\RUNNER.red", "WAR\\RUNNER.txt"}},
      {"WAR/RUNNER.RED", "X", "red", {"WAR/RUNNER.RED"}},
      {"A:RUNNER", "X", "red", {"A:RUNNER.red"}},
      {".\\RUNNER", "", "red", {".\\RUNNER"}},  // the dot counts as an extension
      // A name comes once, where it first comes.
      {"RUNNER",
       ";.;;WAR",
       "red;;red",
       {".\\RUNNER.red", ".\\RUNNER.", "WAR\\RUNNER.red", "WAR\\RUNNER."}},
      {"RUNNER.RED", "WAR;;WAR;.", "red", {"WAR\\RUNNER.RED", ".\\RUNNER.RED"}},
      {"RUNNER", std::string(243, ';'), std::string(243, ';'), {".\\RUNNER."}},
  };
  // In the last case 243 * 243 = 59049 pairs shrink to one name, because repeated names are
  // dropped.
  for (const Case& c : cases)
    EXPECT_EQ(WarriorCandidates(c.arg, c.directory, c.extension), c.names) << c.arg;
}

// Holds a folder and one run for tests that load a single warrior. The table tests build their own
// AsmRun for each case, since a World takes two warriors at most and its console keeps earlier
// output.
class Loading : public ::testing::Test {
 protected:
  Loading() : run(dir) {}
  // Must come before run, which keeps a reference to it.
  TempDir dir;
  AsmRun run;
};

TEST_F(Loading, FindsTheFirstCandidateOnDisk) {
  struct Case {
    Lines files;
    const char* directory;
    const char* extension;
    const char* arg;
    const char* found;  // null: not found
  } cases[] = {
      {{"war/runner.txt"}, ";WAR", "red;txt", "RUNNER", "war/runner.txt"},
      {{"runner.txt", "war/runner.red"}, ";WAR", "red;txt", "RUNNER", "./runner.txt"},
      {{"war/runner.red"}, ";WAR", "red;txt", "RUNNER.RED", "war/runner.red"},
      {{"Runner.Red"}, ";WAR", "", "RUNNER.RED", "./Runner.Red"},
      {{"runner.red"}, "", "", "RUNNER.RED", nullptr},
      {{"runner.red"}, "", "", ".\\RUNNER.RED", "./runner.red"},
      {{"runner.red"}, "", "", "./RUNNER.RED", "./runner.red"},
      {{"war/runner.txt"}, "", "red;txt", "WAR\\RUNNER", "war/runner.txt"},
      {{"war/runner."}, "", ";txt", "WAR\\RUNNER", "war/runner."},
      {{"war/runner.red"}, "WAR\\", "red", "RUNNER", "war/runner.red"},
      {{"runner.red"}, "WAR", "red", "RUNNER", nullptr},
      {{"war/runner"}, ";WAR", "red", "RUNNER", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    // A new folder for each case, or files left by an earlier one could be found.
    TempDir tree;
    for (const std::string& file : c.files) tree.Write(file, "DAT #0\n");
    // Declared after tree, so it is destroyed first and the old working directory is back before
    // the folder's object goes.
    InDirectory in(tree.path());
    AsmRun load(tree);
    load.world->settings.Directory = c.directory;
    load.world->settings.Extension = c.extension;
    load.world->settings.List = false;
    if (c.found) {
      ASSERT_EQ(load.LoadArg(c.arg), -1) << load.console.err;
      EXPECT_EQ(load.world->warriors[0].FileName, c.found);
      EXPECT_EQ(load.world->battle.WarriorCount, 1);
    } else {
      EXPECT_EQ(load.LoadArg(c.arg), 1);
      // The message quotes the argument as typed, not the names that were tried.
      EXPECT_EQ(load.console.err,
                std::string("\nCan't find warrior associated with ") + c.arg + "\nStop.\n");
      EXPECT_EQ(load.world->battle.WarriorCount, 0);
    }
  }
}

// The keyword counts in any letter case, but the line must hold nothing before the comment, and a
// blank must follow the word or its colon: ";NAME:Runner" leaves the name unknown. A later name
// replaces an earlier one, and a bare ";name" sets it to empty.
TEST_F(Loading, NameAndAuthorComments) {
  struct Case {
    Lines source;
    const char* name;
    const char* author;
  } cases[] = {
      {{"; name Tiny Runner", "; Author: nobody"}, "Tiny Runner", "nobody"},
      {{";NAME:Runner"}, "Unknown", "Unknown"},
      {{";NAME: Runner", ";AUTHOR Me"}, "Runner", "Me"},
      {{"\t;\tname\t  Spaced  out  "}, "Spaced  out  ", "Unknown"},
      {{";name First", ";name Second"}, "Second", "Unknown"},
      {{";name"}, "", "Unknown"},
      {{"; names Plural", "; the author is me"}, "Unknown", "Unknown"},
      {{"MOV 0, 1 ; name Inline"}, "Unknown", "Unknown"},
      {{";name " + std::string(300, 'x')}, nullptr, "Unknown"},
  };
  for (const Case& c : cases) {
    AsmRun load(dir);
    load.world->settings.List = false;
    ASSERT_EQ(load.Load(c.source), -1) << load.console.err;
    // ";name " takes 6 of the 255 characters, which leaves 249 of the 300 x's.
    const Warrior& w = load.world->warriors[0];
    // A line is cut at 255 characters, so is a name.
    EXPECT_EQ(w.Name, c.name ? c.name : std::string(255 - 6, 'x')) << c.source[0];
    EXPECT_EQ(w.Author, c.author) << c.source[0];
  }
}

// The count is a rough look at the text, made before parsing. Lines holding EQU or END anywhere
// are left out, even inside the label SEQUENCE or the comment "the end", so five statements pass
// with a limit of 3. Blank and comment lines are left out too, but a line with just a label
// counts.
TEST_F(Loading, InstructionCountAgainstMaxInstr) {
  struct Case {
    Lines source;
    int excess;  // 0: accepted
  } cases[] = {
      {{"MOV 0, 1", "MOV 0, 1", "MOV 0, 1", "MOV 0, 1"}, 1},
      {{"MOV 0, 1", "MOV 0, 1", "MOV 0, 1", "x EQU 4"}, 0},
      {{"a", "b", "c", "MOV 0, 1"}, 1},  // label-only lines count
      {{"DAT #0", "DAT #0", "DAT #0", "DAT #0", "DAT #0", "DAT #0"}, 3},
      {{"MOV 0, 1", "MOV 0, 1", "MOV 0, 1", "SEQUENCE MOV 0, 1", "MOV 0, 1 ; the end"}, 0},
      {{"MOV 0, 1", "MOV 0, 1", "MOV 0, 1", "; comment", "", "END"}, 0},
      // The whole line is looked at, not only the 132 characters kept of it.
      {{"MOV 0, 1", "MOV 0, 1", "MOV 0, 1", "MOV 0, 1" + std::string(130, ' ') + "; the end"}, 0},
      // The count comes before any pass looks at the statements.
      {{"MOV 0, 1", "MOV 0, 1", "MOV 0, 1", "BAD BAD BAD"}, 1},
  };
  for (const Case& c : cases) {
    AsmRun load(dir);
    load.world->settings.MaxInstr = 3;
    load.world->settings.List = false;
    if (c.excess == 0) {
      EXPECT_EQ(load.Load(c.source), -1) << load.console.err;
      continue;
    }
    EXPECT_EQ(load.Load(c.source), 1);
    EXPECT_EQ(load.console.err,
              load.FileErrorText("Number of instructions are " + std::to_string(c.excess) +
                                 " more than maximum allowed instructions"));
  }
}

TEST_F(Loading, ThirdWarriorIsRefusedBeforeAnySearch) {
  // Set by hand to stand for two loaded warriors. The argument names no file, so getting this
  // message instead of "Can't find warrior" shows that the count is checked first.
  run.world->battle.WarriorCount = 2;
  EXPECT_EQ(run.LoadArg("NO/SUCH/FILE"), 1);
  EXPECT_EQ(run.console.err, "\nToo many warriors at one time\nStop.\n");
}

// Comments, EQU lines and lone labels print nothing, and END is listed just when the source has
// one. In the Imp case END stands at cell 1 and imp at cell 0, so its operand is -1, or 7999. The
// blank line and the prompt come even for an empty file.
TEST_F(Loading, ListingHeaderLinesPromptAndBlankLine) {
  struct Case {
    Lines source;
    const char* listing;
  } cases[] = {
      {{}, "Warrior Unknown by Unknown\n\n"},
      {{"; a comment", "MOV 0, 1"}, "Warrior Unknown by Unknown\nMOV $0 $1\n\n"},
      {{";name Imp", ";author Someone", "imp MOV imp, imp+1", "x EQU 3", "lonely", "END imp"},
       "Warrior Imp by Someone\nMOV $0 $1\nEND $7999 $0\n\n"},
  };
  for (const Case& c : cases) {
    AsmRun load(dir);
    ASSERT_EQ(load.Load(c.source), -1) << load.console.err;
    EXPECT_EQ(load.console.out, c.listing);
    EXPECT_EQ(load.console.prompts, 1);
    EXPECT_EQ(load.console.err, "");
  }
  // With List off, both the text and the prompt must go, or a load would wait for a key with
  // nothing shown.
  AsmRun quiet(dir);
  quiet.world->settings.List = false;
  ASSERT_EQ(quiet.Load({"MOV 0, 1"}), -1);
  EXPECT_EQ(quiet.console.out, "");
  EXPECT_EQ(quiet.console.prompts, 0);
}

TEST_F(Loading, LoadFillsTheRecordAndCountsTheWarrior) {
  // Leftovers in the record must be replaced by the load, including the name, for which this
  // source gives no comment.
  run.world->warriors[0].Name = "stale";
  run.world->warriors[0].StartOffset = 77;
  ASSERT_EQ(run.Load({"DAT #0", "start MOV 0, 1", "END start"}), -1);
  const Warrior& w = run.world->warriors[0];
  EXPECT_EQ(w.Name, "Unknown");
  EXPECT_EQ(w.Author, "Unknown");
  EXPECT_EQ(w.FileName, run.path);
  EXPECT_EQ(w.CodeStart, 0);
  EXPECT_EQ(w.Length, 2);
  // start is cell 1 and the code ends before cell 2: 1 - 2 = -1, or 7999.
  EXPECT_EQ(w.StartOffset, 7999);
  EXPECT_EQ(run.world->battle.WarriorCount, 1);
}

TEST_F(Loading, LineTablesHold482Lines) {
  Lines full(481, "");
  full.push_back("MOV 0, 1");
  ASSERT_EQ(run.Load(full), -1) << run.console.err;
  EXPECT_EQ(run.Cells(), (std::vector<CoreCell>{{0x15, 0, 1}}));

  // A longer file is refused, even when the rest is blank.
  full.push_back("");
  AsmRun longer(dir);
  EXPECT_EQ(longer.Load(full), 1);
  EXPECT_EQ(longer.console.err, longer.FileErrorText("More than 482 lines in warrior file"));
}

TEST_F(Loading, LongLinesAreCut) {
  // Working text keeps 132 characters: what lies beyond is lost.
  std::string statement = "MOV 0, 1";
  ASSERT_EQ(
      run.Load({statement + std::string(124, ' ') + "garbage", "DAT #" + std::string(200, '1')}),
      1);
  // The DAT line's number was cut to 127 digits, still too big for a number.
  EXPECT_EQ(run.console.err, run.SourceErrorText(2, "DAT #" + std::string(127, '1'),
                                                 "Symbol not defined: " + std::string(127, '1')));
}

// Whatever bytes a file holds, a load either succeeds or stops with a
// diagnostic; the sanitizer build watches for anything worse.
TEST_F(Loading, GarbageNeverBreaksTheAssembler) {
  // A fixed seed makes a failing round repeat. The raw generator output is used with %, as the
  // library's distributions may differ between implementations.
  std::mt19937 random(88);
  using namespace std::string_literals;
  // The s suffix keeps the whole literal; converted from a plain one, the string would end at the
  // \0 and lose \xff too.
  const std::string alphabet = "MOVDATSPLJMPEQUEND #@<$,;:()+-*/0123456789abx_\t\r\n \0\xff"s;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    // The first 280 rounds stay under 200 bytes; the last 20 may reach 19999, enough to run into
    // the line limits.
    size_t length = random() % (round < 280 ? 200 : 20000);
    // One round in three draws from all byte values. The others use letters and signs of the
    // language, which more often form something the later passes will read.
    bool anyByte = round % 3 == 0;
    for (size_t i = 0; i < length; ++i)
      text += anyByte ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
    AsmRun load(dir);
    load.world->settings.MaxInstr = 240;
    load.path = dir.Write("garbage.red", text);
    int code = load.LoadArg(load.path);
    // Success needs no further check; a failure must exit with 1 and end its message in the usual
    // way.
    if (code == -1) continue;
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(load.console.err.ends_with("\nStop.\n")) << load.console.err;
  }
}

}  // namespace
}  // namespace skarmix
