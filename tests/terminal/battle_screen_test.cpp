// The battle screen in a real terminal (tmux): the map, the status window,
// and the terminal given back as it was on every way out.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "support/terminal_battle.h"

namespace skarmix {
namespace {

TEST(BattleScreen, AViewRoundDrawsTheMapAndEndsWithTheTranscript) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  // A locale that is not UTF-8 gets the nearest ASCII characters.
  struct Case {
    int rows;
    const char* locale;
    const char* modify;  // the modify mark
    const char* result;  // the result box, too narrow for its title
  } cases[] = {
      {25, "C.UTF-8", "\u2219", "\u2551Tie\u2551"},
      {50, "C.UTF-8", "\u2219", "\u2551Tie\u2551"},
      {25, "C", "1.", "|Tie|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " " + c.locale);
    // Two imps cannot end the round early: it runs its whole budget. On a
    // core of 2000 each address has a place, so the cell an imp has just
    // written shows its modify mark ahead of the active ones.
    test::Battle battle("-S 2000 -C 3000 ./imp.red ./imp.red", 40, "out.txt", c.locale);
    test::Tmux tmux;
    battle.Start(tmux, 80, c.rows);
    // Both imps' active marks and their modify marks build up.
    ASSERT_TRUE(tmux.WaitFor("1")) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitFor("2")) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitFor(c.modify)) << tmux.Screen();
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "1");
    ASSERT_TRUE(tmux.WaitFor(c.result, 15)) << tmux.Screen();
    test::ExpectRestored(tmux, "0");
    EXPECT_EQ(battle.Out(), "\nTie\n\n");
  }
}

TEST(BattleScreen, TheStatusWindowOpensOnABlankAndEscHalts) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::PacedBattle b("-C 60000 ./dwarf.red ./imp.red");
  ASSERT_TRUE(b.Start());
  test::Tmux& tmux = b.tmux;
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor("Available memory: ")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Skarmix 88 [Version 1.00]"), std::string::npos);
  tmux.Keys("x");
  for (int i = 0; i < 100 && tmux.Screen().find("Available") != std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(tmux.Screen().find("Available memory"), std::string::npos) << tmux.Screen();
  tmux.Keys("Escape");
  test::ExpectRestored(tmux, "1");
  EXPECT_EQ(b.battle.Out(), "\n\nProgram halted\n\n");
}

TEST(BattleScreen, ATerminalTooSmallGetsAMessage) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::Battle battle("./dwarf.red ./imp.red");
  test::Tmux tmux;
  battle.Start(tmux, 80, 24);
  test::ExpectRestored(tmux, "1");
  EXPECT_EQ(battle.Err(), "The battle screen needs a terminal of 80x25; this terminal is 80x24.\n");
}

// Stop signals end the battle as Esc does; crash signals still kill the
// program. Either way the terminal comes back.
TEST(BattleScreen, SignalsGiveTheTerminalBack) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const struct {
    int signal;
    bool stops;  // ends the battle with its message, else kills
  } cases[] = {{SIGTERM, true}, {SIGINT, true}, {SIGHUP, true}, {SIGSEGV, false}, {SIGQUIT, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    test::PacedBattle b("-C 60000 ./dwarf.red ./imp.red");
    ASSERT_TRUE(b.Start());
    ASSERT_EQ(kill(b.battle.Pid(), c.signal), 0);
    // The sanitizers report a SEGV themselves and exit with 1.
    const bool reported = SKARMIX_SANITIZED && c.signal == SIGSEGV;
    test::ExpectRestored(b.tmux, reported ? "1" : std::to_string(128 + c.signal));
    if (c.stops) {
      EXPECT_EQ(b.battle.Out(), "\n\nProgram halted\n\n");
    }
  }
}

TEST(BattleScreen, AResizeRedrawsTheScreen) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::PacedBattle b("-C 60000 ./dwarf.red ./imp.red");
  ASSERT_TRUE(b.Start());
  test::Tmux& tmux = b.tmux;
  tmux.Run("resize-window -t t -x 60 -y 20");
  ASSERT_TRUE(tmux.WaitFor("80x25")) << tmux.Screen();  // the notice names the size needed
  tmux.Run("resize-window -t t -x 80 -y 25");
  tmux.Keys("Space");
  ASSERT_TRUE(tmux.WaitFor("Available memory: ")) << tmux.Screen();
  tmux.Keys("x");
  tmux.Keys("Escape");
  test::ExpectRestored(tmux, "1");
}

TEST(BattleScreen, AFatalErrorGivesTheTerminalBack) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::Battle battle("./dwarf.red ./imp.red", 40, "/dev/full");
  test::Tmux tmux;
  battle.Start(tmux, 80, 25);
  test::ExpectRestored(tmux, "1");
  EXPECT_EQ(battle.Err(),
            "Can't write the battle transcript to standard output: No space left on device\n");
}

TEST(BattleScreen, SuspendedAndContinuedTheScreenComesBack) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::PacedBattle b("-C 60000 ./dwarf.red ./imp.red");
  ASSERT_TRUE(b.StartAsJob());
  test::Tmux& tmux = b.tmux;
  ASSERT_EQ(kill(b.battle.Pid(), SIGTSTP), 0);
  // Stopped: the shell's screen, its cursor shown.
  ASSERT_TRUE(tmux.WaitForFormat("#{alternate_on}", "0")) << tmux.Screen();
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
  EXPECT_NE(tmux.Screen().find("run.sh"), std::string::npos) << tmux.Screen();
  ASSERT_EQ(kill(b.battle.Pid(), SIGCONT), 0);
  // Continued: the battle screen is drawn again, the shell's gone from it.
  ASSERT_TRUE(tmux.WaitForFormat("#{alternate_on}", "1")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("2")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("run.sh"), std::string::npos) << tmux.Screen();
  tmux.Keys("Escape");
  test::ExpectRestored(tmux, "1");
}

// Waits up to five seconds for process PID to be stopped.
bool Stopped(int pid) {
  for (int i = 0; i < 500; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string number, name, state;
    // The name in parentheses holds no blank here: the program's file name.
    if (stat >> number >> name >> state && state == "T") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Ctrl-Z stops the program as a shell's job wherever it waits for keys, as
// in other full-screen programs, and fg brings it back: while stopped the
// shell's screen and line mode, then the program's screen and keys' mode.
TEST(BattleScreen, CtrlZSuspendsAndFgResumesInTheMapTheDebuggerAndTheListing) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const struct {
    const char* name;
    const char* args;
    const char* shown;  // once waiting, and again after fg
    bool screen;        // on the battle screen
    const char* leave;  // keys that go on from there to the running battle
  } cases[] = {
      {"the map", "-C 60000 ./dwarf.red ./imp.red", "2", true, ""},
      {"the debugger", "-D -C 60000 ./dwarf.red ./imp.red", "Debugger, S88", true, "Escape"},
      {"the listing", "-L -C 60000 ./dwarf.red ./imp.red", "<Press a key>", false, "x x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Battle battle(c.args, 1);
    test::Tmux tmux;
    battle.StartAsJob(tmux, 80, 25);
    ASSERT_TRUE(tmux.WaitForFormat("#{alternate_on}", c.screen ? "1" : "0")) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitFor(c.shown)) << tmux.Screen();
    tmux.Keys("C-z");
    // The shell may tell of the stop before the program has given its
    // screen back, on that screen: the program's own state tells.
    ASSERT_TRUE(Stopped(battle.Pid())) << tmux.Screen();
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
    EXPECT_EQ(test::LineModes(tmux), "icanon echo");
    tmux.Keys("-l fg");
    tmux.Keys("Enter");
    if (c.screen) {
      ASSERT_TRUE(tmux.WaitForFormat("#{alternate_on}", "1")) << tmux.Screen();
      ASSERT_TRUE(tmux.WaitFor(c.shown)) << tmux.Screen();
    }
    for (int i = 0; i < 500 && test::LineModes(tmux) != "-icanon -echo"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(test::LineModes(tmux), "-icanon -echo");
    if (*c.leave) {
      tmux.Keys(c.leave);
      for (int i = 0; i < 500 && tmux.Screen().find(c.shown) != std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(tmux.WaitForFormat("#{alternate_on}", "1")) << tmux.Screen();
    tmux.Keys("Escape");
    test::ExpectRestored(tmux, "1");
  }
}

}  // namespace
}  // namespace skarmix
