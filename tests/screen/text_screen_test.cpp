/*
 * Drives the text screen on a fake terminal with scripted keys: windows that save and restore what
 * they cover, output confined to a window, a message box and a line editor. Each case starts from
 * a fresh session, so no open window or unread key carries over. Results are read either from live
 * screen memory or from the last frame presented to the terminal, which can differ.
 */
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_session.h"

namespace skarmix {
namespace {

TEST(TextScreen, ClosingAWindowRestoresTheWholeStretchAndTheTextState) {
  test::ScreenSession s;
  TextScreen& screen = s.screen();
  PutString(screen.memory(), 1, 6, std::string(80, 'x'), 0x21);
  screen.TextAttr = 0x1F;
  screen.GotoXY(3, 4);
  screen.OpenWindow(10, 5, 20, 8, 0x4E, DoubleBorder, "");
  EXPECT_EQ(screen.WindowDepth(), 1);
  // Cells left and right of the frame on the rows between belong to the
  // saved stretch, so writing there is undone on close.
  PutString(screen.memory(), 1, 6, "left", 0x70);
  PutString(screen.memory(), 70, 6, "right", 0x70);
  // Changed attribute and moved cursor make the checks after the close meaningful: both must come
  // from the saved state.
  screen.TextAttr = 0x07;
  screen.Write("inside");
  EXPECT_EQ(s.Row(6, 11, 16), "inside");
  screen.CloseWindow();
  EXPECT_EQ(screen.WindowDepth(), 0);
  EXPECT_EQ(s.Row(6), std::string(80, 'x'));
  EXPECT_EQ(s.At(1, 6).Attr, 0x21);
  EXPECT_EQ(s.Row(5, 10, 20), std::string(11, ' '));
  EXPECT_EQ(screen.TextAttr, 0x1F);
  EXPECT_EQ(screen.WhereX(), 3);
  EXPECT_EQ(screen.WhereY(), 4);
}

TEST(TextScreen, NestedWindowsCloseInReverseOrderAndTheDepthStopsAtFive) {
  test::ScreenSession s;
  TextScreen& screen = s.screen();
  // The sixth call finds five windows open and must leave the depth alone, so five closes are
  // enough to reach 0.
  for (int i = 0; i < 6; ++i) screen.OpenWindow(1 + i, 1 + i, 30 + i, 10 + i, 7, SingleBorder, "");
  EXPECT_EQ(screen.WindowDepth(), MaxOpenWindows);
  for (int i = 0; i < 5; ++i) screen.CloseWindow();
  EXPECT_EQ(screen.WindowDepth(), 0);
  // Only the first window reaches row 1, so its top edge vanishes with the last close.
  EXPECT_EQ(s.Row(1, 1, 40), std::string(40, ' '));
}

TEST(TextScreen, OutputWrapsAndScrollsInsideTheTextWindow) {
  test::ScreenSession s;
  TextScreen& screen = s.screen();
  screen.OpenWindow(10, 5, 15, 8, 7, SingleBorder, "");  // interior 4 x 2
  // Four columns by two rows: "abcd" and "efgh" fill the interior, then "i" needs a third row, so
  // "abcd" scrolls off.
  screen.Write("abcdefghij");
  EXPECT_EQ(s.Row(6, 11, 14), "efgh");
  EXPECT_EQ(s.Row(7, 11, 14), "ij  ");
  EXPECT_EQ(s.At(15, 6).Char, 0xB3);  // the frame is untouched
}

TEST(TextScreen, MessageWindowIsCentredAndReturnsTheKey) {
  test::ScreenSession s;
  s.terminal.Type("q");
  EXPECT_EQ(s.screen().MessageWindow(std::string(20, 'm'), 0x4E), 'q');
  // While it waited: columns 29-51, rows 11-13, the text from column 30.
  const ScreenMemory& box = s.terminal.shown;
  // The last presented frame still holds the box after the call has closed it in screen memory.
  EXPECT_EQ(box.At(29, 11).Char, 0xDA);
  EXPECT_EQ(box.At(51, 13).Char, 0xD9);
  EXPECT_EQ(box.At(30, 12).Char, 'm');
  EXPECT_EQ(box.At(49, 12).Char, 'm');
  // The 23 columns are two borders, 20 of text and this one blank.
  EXPECT_EQ(box.At(50, 12).Char, ' ');
  EXPECT_EQ(box.At(30, 12).Attr, 0x4E);
  EXPECT_EQ(s.screen().WindowDepth(), 0);
  EXPECT_EQ(s.Row(12, 29, 51), std::string(23, ' '));  // closed again
}

struct InputCase {
  const char* name;
  int maxLen;
  bool digits, letters;
  const char* extra;
  std::vector<int> keys;
  // Enter pads the text with blanks to maxLen; Esc gives an empty string without padding.
  std::string expected;
};

TEST(TextScreen, InputLine) {
  // Codes 13, 27 and 8 are Enter, Esc and Backspace. In the extended key case, taking 'K' for a
  // key of its own would give "Kx".
  const InputCase cases[] = {
      {"max length 0 takes nothing", 0, true, true, "", {'1', 'a', 13}, ""},
      {"Esc with max length 0", 0, true, true, "", {27}, ""},
      {"Backspace at the start does nothing", 5, true, false, "", {8, '7', 13}, "7    "},
      {"typing past the end does nothing", 3, true, false, "", {'1', '2', '3', '4', 13}, "123"},
      {"Esc after typing gives nothing", 5, true, true, "", {'1', 'x', 27}, ""},
      {"digits only", 5, true, false, "", {'a', '1', '-', 13}, "1    "},
      {"1 2 Enter", 5, true, false, "", {'1', '2', 13}, "12   "},
      {"letters and extra", 6, false, true, ",#", {'m', ',', '#', '5', 13}, "m,#   "},
      {"Backspace removes the last", 5, true, true, "", {'a', 'b', 8, 'c', 13}, "ac   "},
      {"an extended key is read whole", 5, true, true, "", {0, 'K', 'x', 13}, "x    "},
  };
  for (const InputCase& c : cases) {
    test::ScreenSession s;
    s.terminal.keys.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(s.screen().InputLine(2, 1, c.maxLen, c.digits, c.letters, c.extra, 0x0E), c.expected)
        << c.name;
    // Refused keys must be consumed too, up to the one that ends the input.
    EXPECT_TRUE(s.terminal.keys.empty()) << c.name;
    // An underline while typing, hidden again afterwards.
    EXPECT_TRUE(s.terminal.cursor.Visible && s.terminal.cursor.StartLine == 6) << c.name;
    // The fake terminal learns of cursor changes only when a frame is presented.
    s.screen().Present(true);
    EXPECT_FALSE(s.terminal.cursor.Visible) << c.name;
  }
}

}  // namespace
}  // namespace skarmix
