/*
 * Checks ScreenUi against a fake terminal and a capturing console: how it picks a screen height or
 * refuses to start, where console results land, what a key does to a result box, and that the
 * device is stopped at the end. InitScreen has to come before the results are shown, since it
 * starts the device. Refusals and halts arrive as ProgramExit, so the tests catch it and then look
 * at the captured text.
 */
#include "interact/screen_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/exit.h"
#include "support/capture_console.h"
#include "support/fake_terminal.h"

namespace skarmix {
namespace {

struct Fixture {
  // The console keeps a pointer to the terminal. Members are destroyed in reverse order, so
  // declaring the terminal first lets it outlive the console.
  Fixture() { console.device = &terminal; }
  test::FakeTerminal terminal;
  test::CaptureConsole console;
  std::unique_ptr<World> world = std::make_unique<World>();
};

TEST(ScreenUi, InitScreenChoosesTheHeightAndRefusesASmallTerminal) {
  struct Case {
    // A display of 0 lets the terminal decide: 50 rows if it has at least 50, otherwise 25. A
    // given height is a demand with no fallback, so 50 on a terminal of 40 rows is refused.
    int display, rows, columns;
    int shown;        // rows of the battle screen, 0 when refused
    const char* err;  // the message when refused
    bool dumb = false;
  } cases[] = {
      {0, 50, 80, 50, ""},
      {0, 60, 132, 50, ""},
      {0, 49, 80, 25, ""},
      {25, 60, 80, 25, ""},
      {50, 50, 80, 50, ""},
      {0, 24, 80, 0, "The battle screen needs a terminal of 80x25; this terminal is 80x24.\n"},
      {50, 40, 100, 0, "The battle screen needs a terminal of 80x50; this terminal is 100x40.\n"},
      {0, 30, 79, 0, "The battle screen needs a terminal of 80x25; this terminal is 79x30.\n"},
      {0, 50, 80, 0,
       "The battle screen needs a terminal that can place its cursor; TERM=dumb cannot.\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    Fixture f;
    f.terminal.rows = c.rows;
    f.terminal.columns = c.columns;
    f.terminal.dumb = c.dumb;
    f.world->settings.Display = static_cast<uint8_t>(c.display);
    ScreenUi ui(*f.world, f.console);
    if (c.shown == 0) {
      EXPECT_THROW(ui.InitScreen(), ProgramExit);
      EXPECT_EQ(f.console.err, c.err);
      // The refusal has to come before the device is started.
      EXPECT_EQ(f.terminal.started, 0);
      continue;
    }
    ui.InitScreen();
    // InitScreen writes the height it chose back into the settings, replacing a 0.
    EXPECT_EQ(f.world->settings.Display, c.shown);
    EXPECT_EQ(f.terminal.started, c.shown);
    EXPECT_EQ(ui.screen().Rows(), c.shown);
  }
}

TEST(ScreenUi, ConsoleResultsStayOnTheScreenOneUnderAnother) {
  Fixture f;
  f.world->settings.Display = 25;
  ScreenUi ui(*f.world, f.console);
  ui.InitScreen();
  for (const char* result : {"Round 1: Tie", "Round 2: Imp win"}) {
    ui.LineBreak();  // each round's first line break
    ui.Write("title");
    ui.LineBreak();
    ui.ShowResult(*f.world, result);
  }
  const auto row = [&](int y) {
    std::string text;
    for (int x = 1; x <= 16; ++x)
      text.push_back(static_cast<char>(ui.screen().memory().At(x, y).Char));
    return text;
  };
  // One line break separates a result from the next title, so the second title stands in row 4,
  // directly under the first result.
  EXPECT_EQ(row(2), "title           ");
  EXPECT_EQ(row(3), "Round 1: Tie    ");
  EXPECT_EQ(row(4), "title           ");
  EXPECT_EQ(row(5), "Round 2: Imp win");
  EXPECT_EQ(f.console.out, "\ntitle\nRound 1: Tie\ntitle\nRound 2: Imp win\n");
}

// The next round starts by flushing the keyboard, so a key that cut the
// result box short is taken then or never.
TEST(ScreenUi, AKeyCuttingAViewResultShortEndsTheBattleOnlyIfItIsAStopKey) {
  struct Case {
    int key;
    int round;    // of rounds 0..2
    bool halts;   // the program ends, halted
    size_t left;  // keys still waiting after the result
  } cases[] = {
      {27, 0, true, 0}, {3, 1, true, 0}, {'x', 0, false, 0}, {27, 2, false, 1}, {3, 2, false, 1},
  };
  // After rounds 0 and 1 the key is taken: 27 and 3 halt, x is dropped. Round 2 is the last, with
  // no battle left to stop, so the key stays queued.
  for (const Case& c : cases) {
    SCOPED_TRACE("key " + std::to_string(c.key) + " after round " + std::to_string(c.round));
    Fixture f;
    f.world->settings.Display = 25;
    f.world->settings.Rounds = 2;
    f.world->battle.RoundNumber = c.round;
    f.world->battle.ViewActive = true;
    ScreenUi ui(*f.world, f.console);
    ui.InitScreen();
    f.terminal.Type({c.key});
    bool halted = false;
    try {
      ui.ShowResult(*f.world, "Round 1: Tie");
    } catch (const ProgramExit& exit) {
      halted = exit.Code == 1;
    }
    EXPECT_EQ(halted, c.halts);
    EXPECT_EQ(f.console.out.find("Program halted") != std::string::npos, c.halts);
    EXPECT_EQ(f.terminal.keys.size(), c.left);
  }
}

TEST(ScreenUi, TheDeviceIsStoppedOnEveryWayOut) {
  Fixture f;
  {
    // The inner scope destroys the ScreenUi while the fixture lives on, so the terminal can still
    // be asked whether it was stopped.
    ScreenUi ui(*f.world, f.console);
    ui.InitScreen();
    EXPECT_NE(f.terminal.started, 0);
  }
  EXPECT_EQ(f.terminal.started, 0);
}

}  // namespace
}  // namespace skarmix
