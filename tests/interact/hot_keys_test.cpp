/*
 * Drives HandleHotKey with queued keys on a fake terminal, then compares what was shown, the
 * world's round state and the keys left unread with a table. The table runs against a patterned
 * screen, so a window that isn't taken down again or an unwanted clear shows up as a changed cell.
 * Keys that end the program are tested apart, because they leave by throwing ProgramExit. The last
 * test goes one level up: a key typed before a console round has to get from RunConsole to the
 * same handler and end the round after one batch.
 */
#include "interact/hot_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/driver.h"
#include "interact/screen_ui.h"
#include "platform/exit.h"
#include "support/screen_session.h"

namespace skarmix {
namespace {

// Differs from BlankCell in character and attribute, so a cleared screen can't be mistaken for a
// restored one.
constexpr ScreenCell Pattern{'x', 0x21};

// What the user saw while the last key was awaited.
enum class Seen { Screen, Status, Panel, Picker, Debugger };

Seen WhatWasSeen(const test::FakeTerminal& t) {
  if (t.shown.At(1, 1).Char == 'D' && t.shown.At(9, 1).Char == ',') return Seen::Debugger;
  if (t.cursor.Visible && t.cursor.StartLine == 0 && t.cursor.EndLine == 15) return Seen::Picker;
  if (t.shown.At(5, 5).Char == 0xC9 && t.shown.At(75, 20).Char == 0xBC) return Seen::Status;
  if (t.shown.At(24, 7).Char == 0xC9 && t.shown.At(56, 18).Char == 0xBC) return Seen::Panel;
  return Seen::Screen;
}

// Looks at the session's cells after the key was handled, not at the terminal's last frame, which
// may still show a window that has since been closed. It covers 25 rows, the height a
// ScreenSession has here.
bool ScreenIs(const test::ScreenSession& s, ScreenCell cell) {
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= ScreenColumns; ++x)
      if (!(s.At(x, y) == cell)) return false;
  return true;
}

struct HotKeyCase {
  const char* name;
  bool view;
  // A 0 announces an extended key and the next number is its scan code. A second plain key answers
  // the window that the first one opened: in {' ', 'N'} the N just closes the status and doesn't
  // tie the round.
  std::vector<int> keys;
  Seen seen;
  // Is 1 for Z without the view: no picker opens, so the Enter queued for it stays unread.
  size_t keysLeft;
  bool cleared;                  // the screen is blank in attribute 7 afterwards
  bool ended;                    // the round ends as a tie
  // N has to set the flag and n has to clear it, so their rows start from the opposite value.
  // Otherwise a key that did nothing would pass.
  bool debugBefore, debugAfter;  // DebugOnStart
};

TEST(HotKeys, EachKeyInAViewRoundAndInAConsoleRound) {
  const HotKeyCase cases[] = {
      {"cursor key, view", true, {0, 72}, Seen::Screen, 0, false, false, true, true},
      {"cursor key, console", false, {0, 80}, Seen::Screen, 0, false, false, true, true},
      {"function key, view", true, {0, 59}, Seen::Screen, 0, false, false, true, true},
      {"function key, console", false, {0, 68}, Seen::Screen, 0, false, false, true, true},
      {"R clears the view", true, {'R'}, Seen::Screen, 0, true, false, true, true},
      {"r clears the view", true, {'r'}, Seen::Screen, 0, true, false, true, true},
      {"R without the view", false, {'R'}, Seen::Screen, 0, false, false, true, true},
      // The debugger takes back the request to open at the next round.
      {"D, view", true, {'D'}, Seen::Debugger, 0, false, false, true, false},
      {"d, console", false, {'d'}, Seen::Debugger, 0, false, false, true, false},
      {"C, view", true, {'C', 'x'}, Seen::Panel, 0, false, false, true, true},
      {"c, console", false, {'c', 'x'}, Seen::Panel, 0, false, false, true, true},
      {"N, view", true, {'N'}, Seen::Screen, 0, false, true, false, true},
      {"N, console", false, {'N'}, Seen::Screen, 0, false, true, false, true},
      {"n, view", true, {'n'}, Seen::Screen, 0, false, true, true, false},
      {"n, console", false, {'n'}, Seen::Screen, 0, false, true, true, false},
      // An accepted pick opens the debugger, which takes ZoomEntry in.
      {"Z picks and zooms", true, {'Z', 13}, Seen::Debugger, 0, false, false, true, false},
      {"z cancelled", true, {'z', 'x'}, Seen::Picker, 0, false, false, true, true},
      {"Z without the view", false, {'Z', 13}, Seen::Screen, 1, false, false, true, true},
      {"blank, view", true, {' ', 'N'}, Seen::Status, 0, false, false, true, true},
      {"digit, console", false, {'5', 'C'}, Seen::Status, 0, false, false, true, true},
      {"Esc closes the status", false, {'q', 27}, Seen::Status, 0, false, false, true, true},
  };
  for (const HotKeyCase& c : cases) {
    test::ScreenSession s;
    World& world = s.world();
    s.screen().memory().Cells.fill(Pattern);
    s.screen().TextAttr = 0x1F;
    world.battle.ViewActive = c.view;
    // 1000 and 100 give the total of 1100 checked below. Ending a round has to take away the steps
    // of the current batch as well as those still to come.
    world.battle.RemainingSteps = 1000;
    world.battle.BatchLeft = 100;
    world.settings.DebugOnStart = c.debugBefore;
    s.terminal.keys.assign(c.keys.begin(), c.keys.end());

    HandleHotKey(s.session());

    // The window is already closed here, but the fake terminal keeps the frame that was presented
    // during the last wait for a key.
    EXPECT_EQ(WhatWasSeen(s.terminal), c.seen) << c.name;
    EXPECT_EQ(s.terminal.keys.size(), c.keysLeft) << c.name;
    EXPECT_TRUE(ScreenIs(s, c.cleared ? BlankCell : Pattern)) << c.name;
    EXPECT_EQ(s.screen().WindowDepth(), 0) << c.name;
    EXPECT_EQ(s.screen().TextAttr, 0x1F) << c.name;
    EXPECT_EQ(world.battle.RoundTied, c.ended) << c.name;
    EXPECT_EQ(world.battle.RemainingSteps + world.battle.BatchLeft, c.ended ? 0 : 1100) << c.name;
    EXPECT_EQ(world.settings.DebugOnStart, c.debugAfter) << c.name;
    // No key leaves a zoom pending: a pick that opens the debugger is
    // taken in by it, a cancelled one never sets it.
    EXPECT_FALSE(world.debugger.ZoomEntry) << c.name;
  }
}

TEST(HotKeys, EscAndCtrlCEndTheProgramWithTheScoresSoFar) {
  for (const bool view : {true, false}) {
    for (const int key : {27, 3}) {
      test::ScreenSession s;
      World& world = s.world();
      world.settings.Rounds = 2;  // three rounds
      world.battle.ViewActive = view;
      world.warriors[0].Wins = 1;
      world.warriors[1].Losses = 1;
      s.terminal.Type({key});
      try {
        // A normal return is itself a failure, since these keys must leave by the exception. The
        // printed scores are compared after the catch: one win counts 3 and one loss 0.
        HandleHotKey(s.session());
        ADD_FAILURE() << "key " << key << " did not end the program";
      } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.Code, 1);
      }
      EXPECT_EQ(s.console.out,
                "\nAlpha by Tester: W:1/L:0/T:0, Score: 3\nBeta by Tester: W:0/L:1/T:0, Score: 0\n"
                "\nProgram halted\n\n")
          << "key " << key << (view ? ", view" : ", console");
    }
  }
}

// Two imps that never die, so only a key can end the round early.
void LoadImps(World& world) {
  // MOV 0, 1 copies its own cell to the next address and then runs there, so an imp moves on by
  // one address with each of its steps.
  constexpr CoreCell Imp{PackOp(MOV, Direct, Direct), 0, 1};
  for (int w = 0; w < 2; ++w) {
    world.arena.CodeBuffer[w] = Imp;
    world.warriors[w].CodeStart = static_cast<uint16_t>(w);
    world.warriors[w].Length = 1;
    world.warriors[w].StartOffset = static_cast<uint16_t>(world.settings.MaxAddress);
  }
}

TEST(HotKeys, AKeyInAConsoleRoundReachesTheHotKeys) {
  test::ScreenSession s;
  World& world = s.world();
  LoadImps(world);
  world.settings.View = false;
  world.settings.Response = 100;
  world.settings.Turn = 0;
  // Fixed places make the end addresses predictable. The 100 steps of the batch are shared by two
  // imps, so each makes 50 moves: 10 + 50 = 60 and 4000 + 50 = 4050.
  world.warriors[0].RequestedLocation = 10;
  world.warriors[1].RequestedLocation = 4000;
  test::CaptureConsole console;
  test::FakeTerminal terminal;
  console.device = &terminal;
  ScreenUi ui(world, console);
  Random random(1);
  ResetRound(world);
  PlaceWarriors(world, random);
  // Typed before the round starts, so the key is already waiting when the first batch has run.
  terminal.Type("N");

  RunConsole(world, ui);

  EXPECT_TRUE(terminal.keys.empty());
  EXPECT_TRUE(world.battle.RoundTied);
  EXPECT_EQ(world.battle.RemainingSteps + world.battle.BatchLeft, 0);
  EXPECT_TRUE(world.settings.DebugOnStart);
  // One batch of 100 steps ran: 50 moves of each imp.
  EXPECT_EQ(world.warriors[0].Queue[world.warriors[0].Current].Address, 60);
  EXPECT_EQ(world.warriors[1].Queue[world.warriors[1].Current].Address, 4050);
}

}  // namespace
}  // namespace skarmix
