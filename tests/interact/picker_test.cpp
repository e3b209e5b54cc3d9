/*
 * Plays key sequences into PickScreenPosition and checks where the position ends and whether it
 * was accepted. The position lives in the world's debugger state, so the tests set it there
 * beforehand, read it there afterwards and expect a later pick to go on from it. Pick wraps the
 * call in the full-screen window it needs. The last test turns positions into core addresses with
 * PickedAddress.
 */
#include "interact/picker.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/key_codes.h"
#include "support/screen_session.h"

namespace skarmix {
namespace {

// An extended key: 0, then its scan code.
std::vector<int> Key(int scan) {
  return {0, scan};
}

// The end position is checked for cancelled picks too, because a cancel keeps the moves made
// before it.
struct PickCase {
  const char* name;
  int rows;
  int column, row;  // where the picker starts
  std::vector<int> keys;
  bool accepted;
  int endColumn, endRow;
};

// Opens a full-screen window as the Z key does and picks over it.
bool Pick(test::ScreenSession& s) {
  // The new window is on top of the stack, so depth minus one is its index, 0 when no other window
  // is open. The picker needs it to show what the window covers. The window is closed after a
  // cancel as well as after a pick.
  s.screen().OpenWindow(1, 1, ScreenColumns, s.screen().Rows(), 7, BlankBorder, "");
  const bool accepted = PickScreenPosition(s.session(), s.screen().WindowDepth() - 1);
  s.screen().CloseWindow();
  return accepted;
}

// Takes the keys by value, so the appended key goes into its own copy.
std::vector<int> Then(std::vector<int> keys, int last) {
  keys.push_back(last);
  return keys;
}

TEST(Picker, MovesAtEveryEdgeAndCorner) {
  // Right and Left run on through the rows, Up and Down through the columns, and they stop at the
  // first and last cell. From (5,1) Up therefore goes to (4,25). Diagonal keys wrap column and row
  // separately and don't stop: End from (1,25) gives (80,1). The capital letters work because
  // their character codes equal the scan codes, M being 77 like Right. Their row goes from (10,10)
  // through (11,10), (12,10), (12,9), (11,10), (12,11), (11,10), (12,9) and (11,9) to (11,10).
  const PickCase cases[] = {
      {"Right inside a row", 25, 5, 5, Then(Key(ScanRight), KeyEnter), true, 6, 5},
      {"Right at the end of a row", 25, 80, 3, Then(Key(ScanRight), KeyEnter), true, 1, 4},
      {"Right at the last cell", 25, 80, 25, Then(Key(ScanRight), KeyEnter), true, 80, 25},
      {"Left at the start of a row", 25, 1, 4, Then(Key(ScanLeft), KeyEnter), true, 80, 3},
      {"Left at the first cell", 25, 1, 1, Then(Key(ScanLeft), KeyEnter), true, 1, 1},
      {"Up inside a column", 25, 5, 5, Then(Key(ScanUp), KeyEnter), true, 5, 4},
      {"Up at the top of a column", 25, 5, 1, Then(Key(ScanUp), KeyEnter), true, 4, 25},
      {"Up at the top on 50 rows", 50, 5, 1, Then(Key(ScanUp), KeyEnter), true, 4, 50},
      {"Up at the first cell", 25, 1, 1, Then(Key(ScanUp), KeyEnter), true, 1, 1},
      {"Down at the bottom of a column", 25, 5, 25, Then(Key(ScanDown), KeyEnter), true, 6, 1},
      {"Down at the last cell", 25, 80, 25, Then(Key(ScanDown), KeyEnter), true, 80, 25},
      {"Down at the last row on 50 rows", 50, 80, 50, Then(Key(ScanDown), KeyEnter), true, 80, 50},
      {"End inside", 25, 5, 5, Then(Key(ScanEnd), KeyEnter), true, 4, 6},
      {"End at the bottom-left corner", 25, 1, 25, Then(Key(ScanEnd), KeyEnter), true, 80, 1},
      {"PgDn inside", 25, 5, 5, Then(Key(ScanPgDn), KeyEnter), true, 6, 6},
      {"PgDn at the bottom-right corner", 25, 80, 25, Then(Key(ScanPgDn), KeyEnter), true, 1, 1},
      {"Home inside", 25, 5, 5, Then(Key(ScanHome), KeyEnter), true, 4, 4},
      {"Home at the top-left corner", 25, 1, 1, Then(Key(ScanHome), KeyEnter), true, 80, 25},
      {"PgUp inside", 25, 5, 5, Then(Key(ScanPgUp), KeyEnter), true, 6, 4},
      {"PgUp at the top-right corner", 25, 80, 1, Then(Key(ScanPgUp), KeyEnter), true, 1, 25},
      // Diagonal steps that land on the edges without crossing them.
      {"End onto the last row", 25, 5, 24, Then(Key(ScanEnd), KeyEnter), true, 4, 25},
      {"PgDn onto the last cell on 50 rows", 50, 79, 49, Then(Key(ScanPgDn), KeyEnter), true, 80,
       50},
      {"Home onto the first cell", 25, 2, 2, Then(Key(ScanHome), KeyEnter), true, 1, 1},
      {"PgUp onto the last column and the first row", 25, 79, 2, Then(Key(ScanPgUp), KeyEnter),
       true, 80, 1},
      {"P moves down", 25, 5, 5, {'P', KeyEnter}, true, 5, 6},
      {"the eight letters act as the keys",
       25,
       10,
       10,
       {'M', 'M', 'H', 'O', 'Q', 'G', 'I', 'K', 'P', KeyEnter},
       true,
       11,
       10},
      {"another letter cancels, the moves stay", 25, 5, 5, Then(Key(ScanRight), 'x'), false, 6, 5},
      {"lower-case p cancels", 25, 5, 5, {'p'}, false, 5, 5},
      {"Esc cancels", 25, 5, 5, {KeyEsc}, false, 5, 5},
      {"another extended key cancels", 25, 5, 5, Key(ScanF1), false, 5, 5},
  };
  for (const PickCase& c : cases) {
    test::ScreenSession s(c.rows);
    DebuggerState& d = s.world().debugger;
    d.PickerColumn = static_cast<uint8_t>(c.column);
    d.PickerRow = static_cast<uint8_t>(c.row);
    s.terminal.keys.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(Pick(s), c.accepted) << c.name;
    EXPECT_EQ(d.PickerColumn, c.endColumn) << c.name;
    EXPECT_EQ(d.PickerRow, c.endRow) << c.name;
    // An empty queue shows that the picker read on to the key that ended it and didn't stop at an
    // earlier one.
    EXPECT_TRUE(s.terminal.keys.empty()) << c.name;
  }
}

TEST(Picker, ShowsTheScreenBeneathWithABlockCursorAndPutsItBack) {
  test::ScreenSession s;
  PutString(s.screen().memory(), 1, 1, "battle", 0x1A);
  PutString(s.screen().memory(), 75, 25, "view!", 0x2B);
  // Copied before Pick opens its blank window, so it holds the text that has to show through.
  const ScreenMemory before = s.screen().memory();
  s.screen().TextAttr = 0x1F;
  s.terminal.Type({0, ScanRight, KeyEnter});
  EXPECT_TRUE(Pick(s));
  // While it waited: the screen as it was, not the blank window over it,
  // and a block cursor at the position.
  EXPECT_EQ(s.terminal.shown.Cells, before.Cells);
  EXPECT_TRUE(s.terminal.cursor.Visible);
  EXPECT_EQ(s.terminal.cursor.StartLine, 0);
  EXPECT_EQ(s.terminal.cursor.EndLine, 15);
  EXPECT_EQ(s.terminal.cursor.X, 2);
  EXPECT_EQ(s.terminal.cursor.Y, 1);
  // Afterwards: the same screen, the cursor hidden, the text state kept.
  EXPECT_EQ(s.screen().memory().Cells, before.Cells);
  EXPECT_EQ(s.screen().WindowDepth(), 0);
  EXPECT_EQ(s.screen().TextAttr, 0x1F);
  // Closing the window changes just the session's own state. The terminal keeps the block cursor
  // of its last frame until a new one is presented.
  s.screen().Present(true);
  EXPECT_FALSE(s.terminal.cursor.Visible);
}

TEST(Picker, OpensWhereItWasLeftAlsoAfterACancel) {
  test::ScreenSession s;
  // From (1,1) two steps down and one right lead to (2,3). The second pick gets nothing but Enter,
  // so its cursor shows where it opened.
  s.terminal.Type({0, ScanDown, 0, ScanDown, 0, ScanRight, 'x'});
  EXPECT_FALSE(Pick(s));
  s.terminal.Type({KeyEnter});
  EXPECT_TRUE(Pick(s));
  EXPECT_EQ(s.terminal.cursor.X, 2);
  EXPECT_EQ(s.terminal.cursor.Y, 3);
}

struct AddressCase {
  int rows, coreSize, column, row;
  uint16_t address;
};

TEST(Picker, PickedAddress) {
  // The cells of the screen share out the core evenly, rounded down. With 25 rows there are 2000
  // cells, so in a core of 8000 each stands for 4 addresses: (1,2) is cell 80 and gives 320. In a
  // core of 100, (20,1) is cell 19 and 19 * 100 / 2000 gives 0.
  const AddressCase cases[] = {
      {25, 8000, 1, 1, 0},      {25, 8000, 1, 2, 320},     {25, 8000, 80, 25, 7996},
      {50, 8000, 80, 50, 7998}, {50, 10000, 80, 50, 9997}, {25, 100, 80, 25, 99},
      {25, 100, 20, 1, 0},
  };
  for (const AddressCase& c : cases) {
    test::ScreenSession s(c.rows, c.coreSize);
    s.world().debugger.PickerColumn = static_cast<uint8_t>(c.column);
    s.world().debugger.PickerRow = static_cast<uint8_t>(c.row);
    EXPECT_EQ(PickedAddress(s.world(), c.rows), c.address)
        << c.column << "," << c.row << " of " << c.rows << " rows, core " << c.coreSize;
  }
}

}  // namespace
}  // namespace skarmix
