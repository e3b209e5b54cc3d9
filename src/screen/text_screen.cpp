/*
 * Keeps the screen as cells in memory and confines cursor output to a current text window.
 * Writing, scrolling and clearing change just the cells and the relative cursor; the device gets
 * them when Present, WaitFrameTick or WaitKey passes them on. OpenWindow stacks the covered cells
 * with the outer window, cursor and attribute, and CloseWindow brings them back, so windows must
 * close in the reverse order of opening.
 */
#include "screen/text_screen.h"

#include <algorithm>
#include <new>

#include "platform/key_codes.h"

namespace skarmix {

namespace {

constexpr int ScreenCells = ScreenColumns * MaxScreenRows;

// Cells lie row after row from (1, 1) at index 0. Nothing is checked here, so callers clamp or
// test the result.
int Offset(int x, int y) {
  return (y - 1) * ScreenColumns + (x - 1);
}

// A corner packed as a window record keeps it: column - 1 low, row - 1 high.
uint16_t PackCorner(int x, int y) {
  // Column 6, row 3 packs to 0x0205; CornerX and CornerY add the ones back.
  return static_cast<uint16_t>((x - 1) | ((y - 1) << 8));
}
int CornerX(uint16_t corner) {
  return (corner & 0xFF) + 1;
}
int CornerY(uint16_t corner) {
  return (corner >> 8) + 1;
}

}  // namespace

TextScreen::TextScreen(ScreenDevice& device) : device_(device) {}

// Also makes the whole display the text window and homes the cursor, but leaves the cells and the
// window stack alone.
void TextScreen::SetRows(int rows) {
  rows_ = std::clamp(rows, 1, MaxScreenRows);
  SetTextWindow(1, 1, ScreenColumns, rows_);
}

void TextScreen::OpenWindow(int x1, int y1, int x2, int y2, uint8_t attr, int style,
                            std::string_view title) {
  // The saved stretch is one unbroken run, so it includes cells beside the window. At 80 columns,
  // (5, 5) to (75, 20) saves 1271 cells, not the 1136 inside the rectangle.
  const int first = std::clamp(Offset(x1, y1), 0, ScreenCells - 1);
  const int last = std::clamp(Offset(x2, y2), first, ScreenCells - 1);
  const int cells = last - first + 1;
  TextWindow& window = stack_[depth_];
  window.Saved.reset(new (std::nothrow) ScreenCell[cells]);
  // Thrown before the depth, the text window or any cell changes, so the screen stays as it was.
  if (!window.Saved) throw NoWindowMemory{};
  std::copy_n(memory_.Cells.begin() + first, cells, window.Saved.get());
  window.X1 = static_cast<uint8_t>(x1);
  window.Y1 = static_cast<uint8_t>(y1);
  window.X2 = static_cast<uint8_t>(x2);
  window.Y2 = static_cast<uint8_t>(y2);
  // The outer corners and cursor must be recorded before SetTextWindow below replaces them.
  window.OuterWindowMin = PackCorner(winX1_, winY1_);
  window.OuterWindowMax = PackCorner(winX2_, winY2_);
  window.CursorX = static_cast<uint8_t>(curX_);
  window.CursorY = static_cast<uint8_t>(curY_);
  window.Attr = TextAttr;
  // The stack holds five windows; a sixth would reuse the last record.
  if (depth_ < MaxOpenWindows) ++depth_;
  SetTextWindow(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  DrawFrame(memory_, x1, y1, x2, y2, attr, style, title);
}

void TextScreen::CloseWindow() {
  if (depth_ > 0) --depth_;
  TextWindow& window = stack_[depth_];
  if (window.Saved) {
    // The range must be computed exactly as in OpenWindow, or the copy would not match the size of
    // the saved buffer.
    const int first = std::clamp(Offset(window.X1, window.Y1), 0, ScreenCells - 1);
    const int last = std::clamp(Offset(window.X2, window.Y2), first, ScreenCells - 1);
    std::copy_n(window.Saved.get(), last - first + 1, memory_.Cells.begin() + first);
    window.Saved.reset();
  }
  TextAttr = window.Attr;
  SetTextWindow(CornerX(window.OuterWindowMin), CornerY(window.OuterWindowMin),
                CornerX(window.OuterWindowMax), CornerY(window.OuterWindowMax));
  // Comes after SetTextWindow, which homes the cursor and sets the bounds GotoXY checks against.
  GotoXY(window.CursorX, window.CursorY);
}

void TextScreen::SetTextWindow(int x1, int y1, int x2, int y2) {
  // A window too small for an interior keeps one cell, so output stays on
  // the screen.
  winX1_ = std::clamp(x1, 1, ScreenColumns);
  winY1_ = std::clamp(y1, 1, MaxScreenRows);
  // A frame over columns 10 and 11 asks for an interior from 11 to 10, which becomes column 11
  // alone.
  winX2_ = std::clamp(x2, winX1_, ScreenColumns);
  winY2_ = std::clamp(y2, winY1_, MaxScreenRows);
  curX_ = 1;
  curY_ = 1;
}

void TextScreen::GotoXY(int x, int y) {
  // As on the PC, a position outside the text window is ignored.
  if (x < 1 || y < 1 || x > winX2_ - winX1_ + 1 || y > winY2_ - winY1_ + 1) return;
  curX_ = x;
  curY_ = y;
}

int TextScreen::WhereX() const {
  return curX_;
}
int TextScreen::WhereY() const {
  return curY_;
}

void TextScreen::Write(std::string_view text) {
  const int width = winX2_ - winX1_ + 1;
  for (char c : text) {
    memory_.At(winX1_ + curX_ - 1, winY1_ + curY_ - 1) = {static_cast<uint8_t>(c), TextAttr};
    // Wraps as soon as the last column is filled: ten characters in a ten-column window leave the
    // cursor on the next row, and on the bottom row they scroll the window.
    if (++curX_ > width) LineBreak();
  }
}

void TextScreen::LineBreak() {
  curX_ = 1;
  if (winY1_ + curY_ - 1 < winY2_) {
    ++curY_;
    return;
  }
  // Below the bottom row: the window's rows move up one, the last is blank.
  for (int y = winY1_; y < winY2_; ++y)
    std::copy_n(&memory_.At(winX1_, y + 1), winX2_ - winX1_ + 1, &memory_.At(winX1_, y));
  // Copying from the top down reads each row before it is overwritten. The cursor stays on the
  // bottom row.
  std::fill_n(&memory_.At(winX1_, winY2_), winX2_ - winX1_ + 1, ScreenCell{' ', TextAttr});
}

void TextScreen::ClearScreen() {
  for (int y = winY1_; y <= winY2_; ++y)
    std::fill_n(&memory_.At(winX1_, y), winX2_ - winX1_ + 1, ScreenCell{' ', TextAttr});
  curX_ = 1;
  curY_ = 1;
}

void TextScreen::ClearToEndOfLine() {
  const int y = winY1_ + curY_ - 1;
  // Counts the cursor's own cell: in a ten-column window with the cursor at column 4, seven cells
  // are cleared.
  std::fill_n(&memory_.At(winX1_ + curX_ - 1, y), winX2_ - winX1_ + 2 - curX_,
              ScreenCell{' ', TextAttr});
}

uint8_t TextScreen::MessageWindow(std::string_view text, uint8_t attr) {
  // The box stays on the screen for texts up to 76 characters; a longer
  // one is cut there.
  text = text.substr(0, 76);
  const int length = static_cast<int>(text.size());
  const int row = rows_ / 2;
  // The interior is one row high and at least one column wider than the text; an exact fit would
  // make Write wrap and scroll the text out of the box.
  OpenWindow((80 - length) / 2 - 1, row - 1, (length + 80) / 2 + 1, row + 1, attr, SingleBorder,
             "");
  // OpenWindow paints with this attribute but does not make it current.
  TextAttr = attr;
  Write(text);
  const uint8_t key = WaitKey();
  CloseWindow();
  return key;
}

// Enter returns the whole field, padded with spaces to maxLen; Esc returns an empty string.
std::string TextScreen::InputLine(int x, int y, int maxLen, bool digits, bool letters,
                                  std::string_view extra, uint8_t attr) {
  uint8_t start = 6, end = 7;
  SetCursorShape(true, start, end);
  std::string text(static_cast<size_t>(std::max(maxLen, 0)), ' ');
  TextAttr = attr;
  int p = x;
  for (;;) {
    GotoXY(x, y);
    // On the window's bottom row the field must end short of the right edge, or each redraw would
    // scroll the window.
    Write(text);
    GotoXY(p, y);
    const uint8_t key = WaitKey();
    // In a full field the cursor stands one past the last character; typing is then ignored, but
    // Backspace still works.
    const bool room = p - x < maxLen;
    const bool isDigit = key >= '0' && key <= '9';
    const bool isLetter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
    const bool isExtra =
        key != KeyExtended && extra.find(static_cast<char>(key)) != std::string_view::npos;
    if (key == KeyBackspace && p > x) {
      --p;
      text[p - x] = ' ';
    } else if (key == KeyExtended) {
      // Without this read, the second code would be taken as a typed character on the next pass.
      WaitKey();  // an extended key does nothing here
    } else if (room && ((digits && isDigit) || (letters && isLetter) || isExtra)) {
      text[p - x] = static_cast<char>(key);
      ++p;
    } else if (key == KeyEsc) {
      text.clear();
    }
    if (key == KeyEnter || key == KeyEsc) break;
  }
  // The first call left the earlier scan lines in these variables, so this restores them; the
  // cursor ends hidden whatever it was before.
  SetCursorShape(false, start, end);
  return text;
}

uint8_t TextScreen::WaitKey() {
  Present(true);
  return static_cast<uint8_t>(device_.ReadKey());
}

void TextScreen::FlushKeys() {
  while (device_.KeyWaiting()) device_.ReadKey();
}

void TextScreen::SetCursorShape(bool visible, uint8_t& start, uint8_t& end) {
  const uint8_t oldStart = cursor_.StartLine & 0x0F;
  const uint8_t oldEnd = cursor_.EndLine & 0x0F;
  cursor_.Visible = visible;
  cursor_.StartLine = start;
  cursor_.EndLine = end;
  start = oldStart;
  end = oldEnd;
}

// The absolute position is worked out just before a frame is sent, so cursor moves need not
// maintain it.
const CursorState& TextScreen::Cursor() {
  cursor_.X = static_cast<uint8_t>(winX1_ + curX_ - 1);
  cursor_.Y = static_cast<uint8_t>(winY1_ + curY_ - 1);
  return cursor_;
}

void TextScreen::Present(bool now) {
  device_.Present(memory_, Cursor(), now);
}

void TextScreen::WaitFrameTick() {
  device_.WaitFrameTick(memory_, Cursor());
}

void PutString(ScreenMemory& screen, int x, int y, std::string_view text, uint8_t attr) {
  for (int offset = Offset(x, y); char c : text) {
    // Cells before the start are skipped but still counted: from X = -1 on row 1, the third
    // character lands in column 1.
    if (offset >= 0 && offset < ScreenCells)
      screen.Cells[static_cast<size_t>(offset)] = {static_cast<uint8_t>(c), attr};
    ++offset;
  }
}

}  // namespace skarmix
