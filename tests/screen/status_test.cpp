/*
 * Runs the status window on a prepared world with one key queued, then compares the text and
 * colours that reached the terminal with fixed values.
 */
#include "screen/status.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_session.h"

namespace skarmix {
namespace {

// On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
// erased and equals the "" lines.
std::string Trimmed(std::string text) {
  return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(ShowStatus, ShowsFourteenLinesAndReturnsTheClosingKey) {
  test::ScreenSession s;
  World& world = s.world();
  world.battle.RoundNumber = 2;
  world.battle.RemainingSteps = 7;
  world.battle.BatchLeft = 2;  // 9 steps left: 4 cycles
  // Counted from zero, as RoundNumber is: 1 is shown as the 2nd warrior, and round 2 as 3.
  world.battle.FirstTurn = 1;
  world.warriors[0].Location = 123;
  world.warriors[1].Location = 4567;
  world.warriors[0].Wins = 2;
  world.warriors[0].Losses = 1;
  world.warriors[0].Ties = 3;
  s.terminal.Type("x");
  EXPECT_EQ(ShowStatus(world, s.screen()), 'x');

  const ScreenMemory& shown = s.terminal.shown;
  const auto row = [&](int y) {
    std::string text;
    for (int x = 6; x <= 74; ++x) text.push_back(static_cast<char>(shown.At(x, y).Char));
    return Trimmed(text);
  };
  const char* lines[] = {
      "Skarmix 88 [Version 1.00]",
      "",
      "Warrior",
      "1: Alpha by Tester",
      "2: Beta by Tester",
      "",
      "Status",
      "Current round: 3",
      "Remaining cycles: 4",
      "Active processes: 1/1",
      "Starting location: 123/4567",
      "First turn: 2nd warrior",
      "Current result: 2/1/3",
  };
  for (int i = 0; i < 13; ++i) EXPECT_EQ(row(6 + i), lines[i]) << "line " << i + 1;
  // An rfind limited to position 0 tests for a prefix; the memory figures can differ between runs,
  // so only the fixed words are compared.
  EXPECT_EQ(row(19).rfind("Available memory: ", 0), 0u) << row(19);
  EXPECT_NE(row(19).find("b, heap: "), std::string::npos);
  EXPECT_EQ(shown.At(6, 6).Attr, 49);
  EXPECT_EQ(shown.At(6, 9).Attr, 57);
  EXPECT_EQ(shown.At(5, 5).Char, 0xC9);
  EXPECT_EQ(shown.At(75, 20).Char, 0xBC);
  EXPECT_EQ(shown.At(5, 5).Attr, 62);
  EXPECT_EQ(s.screen().WindowDepth(), 0);
}

}  // namespace
}  // namespace skarmix
