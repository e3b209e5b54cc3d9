// What the text screen asks of a terminal: show screen memory, pace the
// battle view, and hand over keys as PC key codes. A headless run gets a
// device that shows nothing and never has a key.
#pragma once

#include <cstdint>

#include "platform/screen_memory.h"

namespace skarmix {

// The cursor as the program sets it: position on the screen (from 1), shown
// or hidden, and its shape in scan lines (6-7 an underline, 0-15 a block).
struct CursorState {
  uint8_t X = 1;
  uint8_t Y = 1;
  bool Visible = false;
  uint8_t StartLine = 6;
  uint8_t EndLine = 7;
  friend constexpr bool operator==(const CursorState&, const CursorState&) = default;
};

class ScreenDevice {
 public:
  virtual ~ScreenDevice() = default;

  // A terminal is there to draw on and read keys from.
  virtual bool Interactive() const = 0;
  // The terminal can place its cursor, as a screen needs (TERM=dumb cannot).
  virtual bool CursorAddressing() const { return true; }
  // The terminal's size now, in character cells (0 when headless).
  virtual int TerminalRows() = 0;
  virtual int TerminalColumns() = 0;

  // Full-screen mode for ROWS rows of 80 columns: raw keys, the alternate
  // screen, the cursor hidden. Stop undoes all of it and is safe to call
  // twice, or without Start.
  virtual void Start(int rows) = 0;
  virtual void Stop() = 0;

  // Sends what changed on SCREEN since the last frame: at once when NOW is
  // set (before waiting for a key), else only when a 1/60 s frame is due.
  virtual void Present(const ScreenMemory& screen, const CursorState& cursor, bool now) = 0;
  // Waits for the next 1/60 s frame tick and shows the frame: the pace of a
  // view round. Headless it returns at once.
  virtual void WaitFrameTick(const ScreenMemory& screen, const CursorState& cursor) = 0;
  // Waits up to MS milliseconds, or until a key is waiting.
  virtual void Hold(int ms) = 0;

  // Cheap enough to ask before every step: reads the terminal at most once
  // per frame tick or few thousand calls and answers from a buffer between.
  virtual bool KeyWaiting() = 0;
  // The next key code; an extended key is 0, then its scan code. Headless:
  // Esc at once.
  virtual int ReadKey() = 0;
};

}  // namespace skarmix
