// The battle screen in a real terminal (tmux): the map, the status window,
// and the terminal given back as it was on every way out.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "support/tmux.h"

namespace skarmix {
namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A folder with the sample warriors and a script that runs the program in
// it, its output in out.txt (or OUTPUT), and then tells how it ended and whether the
// terminal's modes came back.
class Battle {
 public:
  // RESPONSE sets the pace: steps per 1/60 s frame.
  explicit Battle(const std::string& args, int response = 40,
                  const std::string& output = "out.txt") {
    for (const char* name : {"dwarf.red", "imp.red"})
      dir_.Write(name, Slurp(std::filesystem::path(SKARMIX_SOURCE_DIR) / "warriors" / name));
    dir_.Write("pace.cfg", "RESPONSE " + std::to_string(response) + "\nLIST OFF\n");
    dir_.Write("run.sh", std::string("stty -g > before.txt\n") +
                             "S88=pace.cfg sh -c 'echo $$ > pid; exec " + SKARMIX_BINARY + " " +
                             args + "' > " + output +
                             " 2> err.txt\n"
                             "code=$?\n"
                             "stty -g > after.txt\n"
                             "cmp -s before.txt after.txt && m=same || m=changed\n"
                             "clear; echo EXIT=$code MODES=$m\nsleep 30\n");
  }

  void Start(test::Tmux& tmux, int columns, int rows) {
    tmux.Start("cd " + dir_.path().string() + " && sh run.sh", columns, rows);
  }
  // Started from an interactive shell, as a user's job: a process group
  // with its shell outside it, which a stop signal can really stop.
  void StartAsJob(test::Tmux& tmux, int columns, int rows) {
    tmux.Start("bash --norc --noprofile -i", columns, rows);
    tmux.Keys("-l 'cd " + dir_.path().string() + " && sh run.sh'");
    tmux.Keys("Enter");
  }
  std::string Out() const { return Slurp(dir_.path() / "out.txt"); }
  std::string Err() const { return Slurp(dir_.path() / "err.txt"); }
  int Pid() const {
    int pid = 0;
    std::ifstream(dir_.path() / "pid") >> pid;
    return pid;
  }

 private:
  test::TempDir dir_;
};

// After the program: its exit, the modes as before, the cursor shown and
// the normal screen back.
void ExpectRestored(test::Tmux& tmux, const std::string& exit) {
  ASSERT_TRUE(tmux.WaitFor("EXIT=")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("EXIT=" + exit + " MODES=same"), std::string::npos) << tmux.Screen();
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
}

TEST(BattleScreen, AViewRoundDrawsTheMapAndEndsWithTheTranscript) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (int rows : {25, 50}) {
    SCOPED_TRACE(rows);
    // Two imps cannot end the round early: it runs its whole budget. On a
    // core of 2000 each address has a place, so the cell an imp has just
    // written shows its modify mark ahead of the active ones.
    Battle battle("-S 2000 -C 3000 ./imp.red ./imp.red");
    test::Tmux tmux;
    battle.Start(tmux, 80, rows);
    // Both imps' active marks and their modify marks build up.
    ASSERT_TRUE(tmux.WaitFor("1")) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitFor("2")) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitFor("\u2219")) << tmux.Screen();
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "1");
    // The box is too narrow for its title, which shrinks to "...".
    ASSERT_TRUE(tmux.WaitFor("\u2551Tie\u2551", 15)) << tmux.Screen();
    ExpectRestored(tmux, "0");
    EXPECT_EQ(battle.Out(), "\nTie\n\n");
  }
}

TEST(BattleScreen, TheStatusWindowOpensOnABlankAndEscHalts) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Battle battle("-C 60000 ./dwarf.red ./imp.red", 1);
  test::Tmux tmux;
  battle.Start(tmux, 80, 25);
  ASSERT_TRUE(tmux.WaitFor("2")) << tmux.Screen();
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor("Available memory: ")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Skarmix 88 [Version 1.00]"), std::string::npos);
  tmux.Keys("x");
  for (int i = 0; i < 100 && tmux.Screen().find("Available") != std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(tmux.Screen().find("Available memory"), std::string::npos) << tmux.Screen();
  tmux.Keys("Escape");
  ExpectRestored(tmux, "1");
  EXPECT_EQ(battle.Out(), "\n\nProgram halted\n\n");
}

TEST(BattleScreen, ATerminalTooSmallGetsAMessage) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Battle battle("./dwarf.red ./imp.red");
  test::Tmux tmux;
  battle.Start(tmux, 80, 24);
  ExpectRestored(tmux, "1");
  EXPECT_EQ(battle.Err(), "The battle screen needs a terminal of 80x25; this terminal is 80x24.\n");
}

TEST(BattleScreen, StopSignalsGiveTheTerminalBack) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    Battle battle("-C 60000 ./dwarf.red ./imp.red", 1);
    test::Tmux tmux;
    battle.Start(tmux, 80, 25);
    ASSERT_TRUE(tmux.WaitFor("2")) << tmux.Screen();
    ASSERT_EQ(kill(battle.Pid(), signal), 0);
    ExpectRestored(tmux, std::to_string(128 + signal));
    EXPECT_EQ(battle.Out(), "\n\nProgram halted\n\n");
  }
}

TEST(BattleScreen, AResizeRedrawsTheScreen) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Battle battle("-C 60000 ./dwarf.red ./imp.red", 1);
  test::Tmux tmux;
  battle.Start(tmux, 80, 25);
  ASSERT_TRUE(tmux.WaitFor("2")) << tmux.Screen();
  tmux.Run("resize-window -t t -x 60 -y 20");
  ASSERT_TRUE(tmux.WaitFor("80x25")) << tmux.Screen();  // the notice names the size needed
  tmux.Run("resize-window -t t -x 80 -y 25");
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor("Available memory: ")) << tmux.Screen();
  tmux.Keys("x");
  tmux.Keys("Escape");
  ExpectRestored(tmux, "1");
}

TEST(BattleScreen, AFatalErrorGivesTheTerminalBack) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Battle battle("./dwarf.red ./imp.red", 40, "/dev/full");
  test::Tmux tmux;
  battle.Start(tmux, 80, 25);
  ExpectRestored(tmux, "1");
  EXPECT_EQ(battle.Err(),
            "Can't write the battle transcript to standard output: No space left on device\n");
}

TEST(BattleScreen, SuspendedAndContinuedTheScreenComesBack) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  Battle battle("-C 60000 ./dwarf.red ./imp.red", 1);
  test::Tmux tmux;
  battle.StartAsJob(tmux, 80, 25);
  ASSERT_TRUE(tmux.WaitForFormat("#{alternate_on}", "1")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("2")) << tmux.Screen();
  ASSERT_EQ(kill(battle.Pid(), SIGTSTP), 0);
  // Stopped: the shell's screen, its cursor shown.
  ASSERT_TRUE(tmux.WaitForFormat("#{alternate_on}", "0")) << tmux.Screen();
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
  EXPECT_NE(tmux.Screen().find("run.sh"), std::string::npos) << tmux.Screen();
  ASSERT_EQ(kill(battle.Pid(), SIGCONT), 0);
  // Continued: the battle screen is drawn again, the shell's gone from it.
  ASSERT_TRUE(tmux.WaitForFormat("#{alternate_on}", "1")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("2")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("run.sh"), std::string::npos) << tmux.Screen();
  tmux.Keys("Escape");
  ExpectRestored(tmux, "1");
}

TEST(BattleScreen, ACrashSignalGivesTheTerminalBackAndStillKills) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (int signal : {SIGSEGV, SIGQUIT}) {
    SCOPED_TRACE(signal);
    Battle battle("-C 60000 ./dwarf.red ./imp.red", 1);
    test::Tmux tmux;
    battle.Start(tmux, 80, 25);
    ASSERT_TRUE(tmux.WaitFor("2")) << tmux.Screen();
    ASSERT_EQ(kill(battle.Pid(), signal), 0);
    ExpectRestored(tmux, std::to_string(128 + signal));
  }
}

}  // namespace
}  // namespace skarmix
