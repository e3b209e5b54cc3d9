// Turns screen memory into the bytes that make an xterm-like terminal show
// it. The renderer keeps a shadow of what the terminal shows and sends only
// the cells that changed, in runs, with the cheapest cursor moves and colour
// changes; it never writes outside the top-left 80 columns by the given rows.
// Pure: the bytes are returned, the caller writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen_device.h"
#include "platform/screen_memory.h"

namespace skarmix {

// How the terminal takes characters: UTF-8, or (when the locale's
// character set is another) one byte each, of which only ASCII is sure.
enum class Charset { Utf8, Ascii };

// The glyph of a code page 437 character (0 shows as a blank): in UTF-8, or
// in ASCII the nearest character for those that have no ASCII form.
std::string_view Cp437Glyph(uint8_t c, Charset charset = Charset::Utf8);

class Renderer {
 public:
  explicit Renderer(Charset charset = Charset::Utf8) : charset_(charset) { Invalidate(); }

  // The bytes that bring the terminal from the shadow to the top ROWS rows
  // of SCREEN with CURSOR; the shadow then holds them. Empty when nothing
  // changed. The view stays valid until the next call.
  std::string_view Frame(const ScreenMemory& screen, int rows, const CursorState& cursor);
  // What the terminal shows is unknown (start, resize, resume, a notice in
  // between): the next frame clears the terminal and draws every cell.
  void Invalidate();
  // Bytes of all frames so far.
  uint64_t BytesSent() const { return bytesSent_; }

 private:
  void DrawRow(const ScreenMemory& screen, int y);
  size_t ResendBytes(const ScreenMemory& screen, int x, int y) const;
  void DrawCell(ScreenCell cell, int x, int y);
  std::string MoveBytes(int x, int y) const;
  void MoveTo(int x, int y);
  void SetAttr(uint8_t attr);
  void ShowCursor(const CursorState& cursor, int rows);
  bool Changed(const ScreenMemory& screen, int x, int y) const;

  static constexpr int Unknown = -1;

  Charset charset_;
  ScreenMemory shadow_;
  bool shadowValid_ = false;
  int rows_ = 0;
  // The terminal's state as the last frame left it; Unknown when not known.
  int x_ = Unknown, y_ = Unknown;  // from 0
  int attr_ = Unknown;
  int cursorShown_ = Unknown;
  int cursorStyle_ = Unknown;  // the DECSCUSR number
  std::string out_;
  uint64_t bytesSent_ = 0;
};

// What a terminal of TERM_ROWS x TERM_COLUMNS shows in place of a screen of
// ROWS x 80 that does not fit: a centred line naming both sizes, cut to the
// terminal's width.
std::string TooSmallNotice(int rows, int termRows, int termColumns);

}  // namespace skarmix
