/*
 * Feeds short configuration texts to ReadConfigFile and checks the World it fills, or the exit
 * code and console text when it refuses one. A refusal arrives as a ProgramExit exception, which
 * the tests catch and keep as a number in ConfigRun, so they can still look at the console and at
 * the settings read so far. Each case starts from a ConfigRun of its own, because settings from
 * one text would otherwise carry over into the next.
 */
#include "app/config.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/exit.h"
#include "support/capture_console.h"
#include "support/temp_dir.h"

namespace skarmix {
namespace {

struct ConfigRun {
  World world;
  test::CaptureConsole console;
  int exitCode = -1;  // -1: the file was accepted
};

// The default NAME only marks that the file just written is to be read, by its real path in the
// temporary folder. Another name is passed on as it stands and TEXT then plays no part, which is
// how the missing file is tested.
void ReadText(ConfigRun& run, const std::string& text, const std::string& name = "X.CFG") {
  test::TempDir dir;
  std::string path = dir.Write("x.cfg", text);
  try {
    ReadConfigFile(run.world, run.console, name == "X.CFG" ? path : name);
  } catch (const ProgramExit& e) {
    run.exitCode = e.Code;
  }
}

// Beyond the plain forms, the cases show that keys may be in lower case, that "=" may stand
// between blanks, that words after a number are ignored and that a later line wins over an earlier
// one. A # starts a comment even inside a word: the directory C:\War#old is read as C:\WAR, in
// capitals, while the extension keeps its case.
TEST(ConfigFile, AcceptedFormsSetTheirSettings) {
  struct Case {
    const char* text;
    // Checks the held form, which can be one lower than the number in the text: 6000 cells are a
    // MaxAddress of 5999, and round 128 is held as 127.
    std::function<bool(const World&)> holds;
  } cases[] = {
      {"MAXCORESIZE 6000", [](const World& w) { return w.settings.MaxAddress == 5999; }},
      {"maxproc = 500", [](const World& w) { return w.settings.MaxProc == 500; }},
      {"  \tCYCLE 500000   trailing words",
       [](const World& w) { return w.settings.Cycles == 499999; }},
      {"ROUND 128", [](const World& w) { return w.settings.Rounds == 127; }},
      {"MAXINSTR 240", [](const World& w) { return w.settings.MaxInstr == 240; }},
      {"VIEW on", [](const World& w) { return w.settings.View && w.settings.ViewExplicit; }},
      {"VIEW = ON", [](const World& w) { return w.settings.View && w.settings.ViewExplicit; }},
      {"VIEW OFF",
       [](const World& w) {
         // ViewExplicit is set by OFF as well as by ON: it tells that the file named the setting,
         // not which way. Turning the view off also leaves debugging off.
         return !w.settings.View && w.settings.ViewExplicit && !w.settings.Debug;
       }},
      {"LIST off", [](const World& w) { return !w.settings.List; }},
      {"DEBUG OFF", [](const World& w) { return !w.settings.Debug && !w.settings.DebugOnStart; }},
      {"DEBUG OFF\nDEBUG ON",
       [](const World& w) { return w.settings.Debug && w.settings.DebugOnStart; }},
      {"DISPLAY 50", [](const World& w) { return w.settings.Display == 50; }},
      {"RESPONSE 1", [](const World& w) { return w.settings.Response == 1; }},
      {"DIRECTORY C:\\War#old", [](const World& w) { return w.settings.Directory == "C:\\WAR"; }},
      {"EXTENSION = red;txt", [](const World& w) { return w.settings.Extension == "red;txt"; }},
      {"EXTENSION", [](const World& w) { return w.settings.Extension.empty(); }},
      {"# only a comment\n\n   \t\n  # another",
       [](const World& w) { return w.settings.MaxAddress == 7999; }},
      {"ROUND 2\nROUND 5", [](const World& w) { return w.settings.Rounds == 4; }},
      {"MODIFYCOLOR RED, BLUE",
       [](const World& w) {
         return w.warriors[0].Style.ModifyColor == 4 && w.warriors[1].Style.ModifyColor == 1;
       }},
      {"BMODCOLOR LIGHT RED ON BLUE, BLINK YELLOW / GREEN",
       [](const World& w) {
         // A colour is a text attribute: foreground, plus 16 times the background, plus 8 for
         // LIGHT and 128 for BLINK. Light red on blue is 4 + 8 + 16 = 28; blinking yellow on green
         // is 14 + 32 + 128 = 174. The slash means the same as ON.
         return w.warriors[0].Style.BModColor == 28 && w.warriors[1].Style.BModColor == 174;
       }},
      {"ACTIVECOLOR red on blue green",
       [](const World& w) {
         // Red on blue is 4 + 16 = 20. No comma is needed here, since the first colour is complete
         // once its background is named.
         return w.warriors[0].Style.ActiveColor == 20 && w.warriors[1].Style.ActiveColor == 2;
       }},
      {"DAMAGECOLOR WHITE, BLINK LIGHT BLUE ON RED",
       [](const World& w) {
         // Blinking light blue on red is 1 + 8 + 64 + 128 = 201.
         return w.warriors[0].Style.DamageColor == 15 && w.warriors[1].Style.DamageColor == 201;
       }},
      {"ACTIVECHAR 'A' 66",
       [](const World& w) {
         // A character is given in quotes or as its code, so 66 is 'B'. A blank is enough between
         // the two, and a comma works as well.
         return w.warriors[0].Style.ActiveChar == 'A' && w.warriors[1].Style.ActiveChar == 'B';
       }},
      {"MODIFYCHAR 'x',255",
       [](const World& w) {
         // 255 is the highest code allowed, so the held type must not turn it negative.
         return w.warriors[0].Style.ModifyChar == 'x' && w.warriors[1].Style.ModifyChar == 255;
       }},
      {"DAMAGECHAR 'd' 177",
       [](const World& w) {
         return w.warriors[0].Style.DamageChar == 'd' && w.warriors[1].Style.DamageChar == 177;
       }},
      {"BMODCHAR 250, 'b'",
       [](const World& w) {
         return w.warriors[0].Style.BModChar == 250 && w.warriors[1].Style.BModChar == 'b';
       }},
  };
  for (const Case& c : cases) {
    ConfigRun run;
    ReadText(run, c.text);
    EXPECT_EQ(run.exitCode, -1) << c.text << "\n" << run.console.err;
    EXPECT_TRUE(c.holds(run.world)) << c.text;
  }
}

TEST(ConfigFile, LineErrorsQuoteFileLineAndKind) {
  // Several cases differ from an accepted form by very little. MAXCORESIZE=8000 has no blanks
  // around "=" and is taken as one unknown word; "VIEW = on" fails where "VIEW = ON" and "VIEW on"
  // pass. ROUND 65530 is no positive number because it is read in 16 bits, where it becomes 65530
  // - 65536 = -6.
  struct Case {
    const char* text;
    const char* line;  // the line quoted, numbered 2
    const char* kind;
  } cases[] = {
      {"MAXPROC many", "MAXPROC many", "Expecting a positive number after: MAXPROC"},
      {"maxproc -5", "maxproc -5", "Expecting a positive number after: MAXPROC"},
      {"ROUND 65530", "ROUND 65530", "Expecting a positive number after: ROUND"},
      {"RESPONSE 0", "RESPONSE 0", "Expecting a positive number after: RESPONSE"},
      {"CYCLE", "CYCLE", "Expecting a positive number after: CYCLE"},
      {"display 43", "display 43", "Valid arguments for DISPLAY are 25 or 50"},
      {"MAXCORESIZE=8000", "MAXCORESIZE=8000", "Unknown parameter: MAXCORESIZE=8000"},
      {"VIEW = on", "VIEW = on", "Arguments ON/OFF is expected"},
      {"LIST YES", "LIST YES", "Arguments ON/OFF is expected"},
      {"MODIFYCOLOR LIGHT WHITE, RED", "MODIFYCOLOR LIGHT WHITE, RED",
       "Invalid color: \nUse only: BLACK,BLUE,GREEN,CYAN,RED,MAGENTA,BROWN,GRAY,YELLOW,WHITE\n"
       "For foreground only: LIGHT, BLINK"},
      {"MODIFYCOLOR RED BLUE", "MODIFYCOLOR RED BLUE",
       "Invalid color: \nUse only: BLACK,BLUE,GREEN,CYAN,RED,MAGENTA,BROWN,GRAY,YELLOW,WHITE\n"
       "For foreground only: LIGHT, BLINK"},
      {"BMODCOLOR = RED, BLUE", "BMODCOLOR = RED, BLUE",
       "Invalid color: \nUse only: BLACK,BLUE,GREEN,CYAN,RED,MAGENTA,BROWN,GRAY,YELLOW,WHITE\n"
       "For foreground only: LIGHT, BLINK"},
      {"ACTIVECHAR 31, 65", "ACTIVECHAR 31, 65",
       "Character must be 32 <= ASCII <= 255 or surround a char with quote"},
      {"\tDAMAGECHAR = 'a' 'b'", "\tDAMAGECHAR = 'a' 'b'",
       "Character must be 32 <= ASCII <= 255 or surround a char with quote"},
      {"ACTIVECHAR 'A'", "ACTIVECHAR 'A'",
       "Character must be 32 <= ASCII <= 255 or surround a char with quote"},
  };
  for (const Case& c : cases) {
    ConfigRun run;
    test::TempDir dir;
    // The comment in front makes the faulty line number 2, so the test also shows that comment
    // lines are counted. The file is written here and not through ReadText because the expected
    // message quotes its path.
    std::string path = dir.Write("x.cfg", std::string("# first line\n") + c.text + "\nROUND 3\n");
    try {
      ReadConfigFile(run.world, run.console, path);
    } catch (const ProgramExit& e) {
      run.exitCode = e.Code;
    }
    EXPECT_EQ(run.exitCode, 1) << c.text;
    // The line is quoted exactly as written, with its leading tab and its case, while the key in
    // the message is in capitals.
    EXPECT_EQ(run.console.err, "\nConfiguration file: " + path + "\nLine 2: " + c.line + "\n" +
                                   c.kind + "\nStop.\n");
  }
}

TEST(ConfigFile, RangesAreCheckedAfterTheLastLine) {
  // Some values would look valid if they were cut down before the check. ROUND 257 less 1 is 256,
  // which is 0 in eight bits and means one round; CYCLE 4294967297 is 1 in 32 bits. Both must
  // still be refused.
  const char* outOfRange[] = {"ROUND 0",
                              "ROUND 129",
                              "ROUND 257",
                              "MAXINSTR 256",
                              "MAXINSTR 0",
                              "MAXCORESIZE 10001",
                              "MAXPROC 0",
                              "CYCLE 1000001",
                              "CYCLE 0",
                              "CYCLE 4294967297",
                              "CYCLE 99999999999999999999"};
  for (const char* line : outOfRange) {
    ConfigRun run;
    ReadText(run, std::string(line) + "\nDISPLAY 25\n");
    EXPECT_EQ(run.exitCode, 1) << line;
    // Searching backwards from position 0 can only match at the very start, so this tests how the
    // message begins and leaves the list of limits after it open.
    EXPECT_EQ(run.console.err.rfind("Range error.\n", 0), 0u) << line;
    // The line after the faulty value was still read.
    EXPECT_EQ(run.world.settings.Display, 25) << line;
  }
  // The smallest and largest values themselves must pass, so a limit that is off by one shows up
  // here.
  const char* atTheEdges[] = {"ROUND 1",       "MAXCORESIZE 10000", "MAXCORESIZE 1",
                              "CYCLE 1000000", "MAXPROC 10000",     "CYCLE 1"};
  for (const char* line : atTheEdges) {
    ConfigRun run;
    ReadText(run, line);
    EXPECT_EQ(run.exitCode, -1) << line << run.console.err;
  }
}

TEST(ConfigFile, RangeCheckCoversSettingsFromEarlierSources) {
  ConfigRun run;
  // Held as value - 1, so this stands for 201 rounds, above the limit of 128. The text sets
  // nothing, so the refusal can only come from checking what was already there.
  run.world.settings.Rounds = 200;  // as no valid source could have left it
  ReadText(run, "# nothing but a comment\n");
  EXPECT_EQ(run.exitCode, 1);
}

TEST(ConfigFile, MissingFileIsFatal) {
  ConfigRun run;
  ReadText(run, "", "NO/SUCH.CFG");
  EXPECT_EQ(run.exitCode, 1);
  // The file could not be opened, so the message has no line number or quoted line, unlike the
  // errors above.
  EXPECT_EQ(run.console.err, "\nCan't open configuration file NO/SUCH.CFG\nStop.\n");
}

}  // namespace
}  // namespace skarmix
