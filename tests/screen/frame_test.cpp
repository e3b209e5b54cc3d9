/*
 * Checks two box-drawing routines by running them on a new ScreenMemory and reading characters and
 * attributes back cell by cell. The frame test passes the corners itself and looks at edges, title
 * and interior, while the result test leaves the routine to place its box from the text's length
 * and the display's line count.
 */
#include "screen/frame.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/result_box.h"

namespace skarmix {
namespace {

// Both end columns are included; the cast to char lets codes above 127 compare equal to the
// literals.
std::string Row(const ScreenMemory& screen, int y, int x1, int x2) {
  std::string text;
  for (int x = x1; x <= x2; ++x) text.push_back(static_cast<char>(screen.At(x, y).Char));
  return text;
}

TEST(DrawFrame, TitlesFitTheTopEdgeOrEndInDots) {
  struct Case {
    int style;
    std::string title;
    std::string top;  // the top row, frame included
  } cases[] = {
      // W = 12: a title of W - 5 = 7 characters is drawn whole, one of W - 4
      // keeps W - 7 characters and "...".
      {1, "1234567",
       "\xC9\xCD\xCD"
       "1234567"
       "\xCD\xCD\xBB"},
      {1, "12345678",
       "\xC9\xCD\xCD"
       "12345..."
       "\xCD\xBB"},
      {3, "", "\xDA" + std::string(11, '\xC4') + "\xBF"},
      {4, "ab", "      ab     "},
  };
  // The corners are inclusive, so W = 22 - 10 = 12 spans 13 columns; "ab" leaves 11 spare, 6 to
  // its left and 5 to its right.
  for (const Case& c : cases) {
    ScreenMemory screen;
    DrawFrame(screen, 10, 5, 22, 8, 0x1E, c.style, c.title);
    EXPECT_EQ(Row(screen, 5, 10, 22), c.top) << c.title;
    EXPECT_EQ(screen.At(22, 8).Attr, 0x1E);
    EXPECT_EQ(Row(screen, 6, 11, 21), std::string(11, ' '));
  }
  ScreenMemory screen;
  DrawFrame(screen, 10, 5, 22, 8, 0x1E, 2, "");
  EXPECT_EQ(Row(screen, 6, 10, 22), "\xB3" + std::string(11, ' ') + "\xB3");
  EXPECT_EQ(Row(screen, 8, 10, 22), "\xD4" + std::string(11, '\xCD') + "\xBE");
  EXPECT_EQ(screen.At(9, 6), BlankCell);
  EXPECT_EQ(screen.At(23, 6), BlankCell);
}

TEST(DrawResultBox, CentresTheResultAndCutsALongOneInsideTheScreen) {
  ScreenMemory screen;
  DrawResultBox(screen, "Round 12: Dwarf win", 25);  // 19 characters
  EXPECT_EQ(Row(screen, 12, 30, 48), "Round 12: Dwarf win");
  EXPECT_EQ(screen.At(29, 11).Char, 0xC9);
  EXPECT_EQ(screen.At(49, 13).Char, 0xBC);
  EXPECT_EQ(Row(screen, 11, 36, 43), " Result ");
  EXPECT_EQ(screen.At(30, 12).Attr, 112);

  // These 113 characters are cut to 76, columns 2 to 77, which leaves the frame columns 1 and 78.
  std::string longName = "Round 1: " + std::string(100, 'N') + " win";
  ScreenMemory wide;
  DrawResultBox(wide, longName, 50);
  EXPECT_EQ(wide.At(1, 24).Char, 0xC9);
  EXPECT_EQ(wide.At(78, 26).Char, 0xBC);
  EXPECT_EQ(Row(wide, 25, 2, 77), longName.substr(0, 76));
  EXPECT_EQ(wide.At(79, 25), BlankCell);
}

}  // namespace
}  // namespace skarmix
