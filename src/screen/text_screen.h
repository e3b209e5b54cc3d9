// The text screen: screen memory, the current text window with its cursor
// and attribute, the stack of open windows, and the keyboard. Every dialog
// draws here; the device shows it and supplies the keys.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/screen_device.h"
#include "platform/screen_memory.h"
#include "screen/frame.h"
#include "screen/palette.h"

namespace skarmix {

// Opening a window found no memory for the stretch it saves. Whoever owns
// the battle ends the program with exit code 2.
struct NoWindowMemory : std::exception {
  const char* what() const noexcept override { return "no memory for a window"; }
};

struct TextWindow {
  uint8_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  // The text window current at opening: column - 1 in the low byte, row - 1
  // in the high byte.
  uint16_t OuterWindowMin = 0;
  uint16_t OuterWindowMax = 0;
  uint8_t CursorX = 1, CursorY = 1;  // relative to that text window
  uint8_t Attr = PlainAttr;
  std::unique_ptr<ScreenCell[]> Saved;  // every cell from (X1, Y1) to (X2, Y2)
};

inline constexpr int MaxOpenWindows = 5;

class TextScreen {
 public:
  explicit TextScreen(ScreenDevice& device);

  ScreenDevice& device() { return device_; }
  ScreenMemory& memory() { return memory_; }
  const ScreenMemory& memory() const { return memory_; }
  // Display: 25 or 50 rows.
  int Rows() const { return rows_; }
  void SetRows(int rows);

  // The window stack. Opening saves the stretch of screen memory from the
  // frame's top-left to its bottom-right cell, makes the interior the text
  // window with the cursor at (1, 1) and paints the frame.
  void OpenWindow(int x1, int y1, int x2, int y2, uint8_t attr, int style, std::string_view title);
  void CloseWindow();
  int WindowDepth() const { return depth_; }
  const TextWindow& Window(int index) const { return stack_[index]; }
  TextWindow& Window(int index) { return stack_[index]; }

  // Cursor-relative output, confined to the current text window, in the
  // current text attribute. Write shows every byte as its glyph and wraps at
  // the right edge; a line break below the bottom row scrolls the window.
  void SetTextWindow(int x1, int y1, int x2, int y2);  // absolute corners
  void GotoXY(int x, int y);                           // relative, from 1
  int WhereX() const;
  int WhereY() const;
  void Write(std::string_view text);
  void LineBreak();
  void ClearScreen();  // the text window, in the current attribute
  void ClearToEndOfLine();
  uint8_t TextAttr = PlainAttr;

  // A centred box with TEXT; waits for a key and returns its first code.
  uint8_t MessageWindow(std::string_view text, uint8_t attr);
  // A one-line entry field at (X, Y) of the current text window.
  std::string InputLine(int x, int y, int maxLen, bool digits, bool letters, std::string_view extra,
                        uint8_t attr);

  // Keys. WaitKey shows the frame first.
  bool KeyWaiting() { return device_.KeyWaiting(); }
  uint8_t WaitKey();
  void FlushKeys();
  // Sets the cursor's scan lines and visibility; returns the old lines in
  // START and END.
  void SetCursorShape(bool visible, uint8_t& start, uint8_t& end);

  // Sends the frame to the device: NOW before a wait, else when one is due.
  void Present(bool now);
  void WaitFrameTick();

 private:
  // The cursor as the device shows it: absolute, with its shape.
  const CursorState& Cursor();

  ScreenDevice& device_;
  ScreenMemory memory_;
  int rows_ = 25;
  std::array<TextWindow, MaxOpenWindows + 1> stack_;
  int depth_ = 0;
  // The current text window, absolute and inclusive, and the cursor in it.
  int winX1_ = 1, winY1_ = 1, winX2_ = ScreenColumns, winY2_ = 25;
  int curX_ = 1, curY_ = 1;  // relative
  CursorState cursor_;
};

// Writes TEXT's characters into consecutive cells from (X, Y), each with
// ATTR, running on into the next row as screen memory does; no cursor
// movement; cells past the end of screen memory are dropped.
void PutString(ScreenMemory& screen, int x, int y, std::string_view text, uint8_t attr);

}  // namespace skarmix
