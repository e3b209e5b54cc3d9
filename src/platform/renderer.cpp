#include "platform/renderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace skarmix {

namespace {

// Code page 437 as UTF-8, split into one glyph per character at compile
// time. 0 is a blank; 255 is the no-break space.
constexpr std::string_view LowGlyphs = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::string_view HighGlyphs =
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";

constexpr size_t Utf8Length(char lead) {
  auto c = static_cast<unsigned char>(lead);
  return c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
}

constexpr size_t GlyphCount(std::string_view text) {
  size_t n = 0;
  for (size_t at = 0; at < text.size(); at += Utf8Length(text[at])) ++n;
  return n;
}
static_assert(GlyphCount(LowGlyphs) == 32 && GlyphCount(HighGlyphs) == 128);

constexpr std::array<std::string_view, 256> Glyphs = [] {
  std::array<std::string_view, 256> table{};
  auto split = [&table](std::string_view text, int first) {
    for (size_t at = 0; at < text.size(); at += Utf8Length(text[at]))
      table[first++] = text.substr(at, Utf8Length(text[at]));
  };
  constexpr std::string_view Ascii =
      " !\"#$%&'()*+,-./"
      "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
  split(LowGlyphs, 0);
  split(Ascii, 32);
  table[127] = "⌂";
  split(HighGlyphs, 128);
  return table;
}();

// Code page 437 on a terminal that does not take UTF-8: the nearest ASCII
// character, one byte a cell so that every position is kept. Frames are
// drawn with + - | =, blocks and squares with #, bullets with a dot.
constexpr std::string_view AsciiLow = " oo****.#o#oodd*><|!PS#|^v><+-^v";
constexpr std::string_view AsciiHigh =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--%%!<>"
    "###|++++++|+++++++++-++++++++=+++++++++++++#####"
    "aBGpSsutFOOd8fen=+><||/~o..vn2# ";
static_assert(AsciiLow.size() == 32 && AsciiHigh.size() == 128);

constexpr std::array<std::string_view, 256> AsciiGlyphs = [] {
  std::array<std::string_view, 256> table = Glyphs;
  for (int c = 0; c < 32; ++c) table[c] = AsciiLow.substr(c, 1);
  table[127] = "^";
  for (int c = 128; c < 256; ++c) table[c] = AsciiHigh.substr(c - 128, 1);
  return table;
}();

// ANSI colour numbers by PC colour: the PC counts black, blue, green, cyan,
// red, magenta, brown, grey; ANSI black, red, green, yellow, blue, magenta,
// cyan, white.
constexpr int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A control sequence with one count that is understood as 1 when left out.
std::string Csi(int n, char final) {
  return n == 1 ? std::string("\x1b[") + final : "\x1b[" + std::to_string(n) + final;
}

// The absolute move to column X, row Y (from 0), as short as it can be.
std::string Cup(int x, int y) {
  if (x == 0) return y == 0 ? "\x1b[H" : "\x1b[" + std::to_string(y + 1) + "H";
  return "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
}

// DECSCUSR: a steady block for a shape of four scan lines or more (0-15),
// else a steady underline (6-7).
int CursorStyle(const CursorState& cursor) {
  return cursor.EndLine >= cursor.StartLine && cursor.EndLine - cursor.StartLine >= 3 ? 2 : 4;
}

constexpr const char* ClearAll = "\x1b[0m\x1b[2J";
constexpr const char* HideCursor = "\x1b[?25l";

}  // namespace

std::string_view Cp437Glyph(uint8_t c, Charset charset) {
  return charset == Charset::Utf8 ? Glyphs[c] : AsciiGlyphs[c];
}

void Renderer::Invalidate() {
  shadowValid_ = false;
  x_ = y_ = attr_ = cursorShown_ = cursorStyle_ = Unknown;
}

std::string_view Renderer::Frame(const ScreenMemory& screen, int rows, const CursorState& cursor) {
  rows = std::clamp(rows, 0, MaxScreenRows);
  out_.clear();
  if (rows != rows_) Invalidate();
  rows_ = rows;
  if (!shadowValid_) {
    out_ += ClearAll;
    attr_ = x_ = y_ = Unknown;
  }
  size_t cells = static_cast<size_t>(rows) * ScreenColumns;
  bool dirty = !shadowValid_ || !std::equal(screen.Cells.begin(), screen.Cells.begin() + cells,
                                            shadow_.Cells.begin());
  if (dirty) {
    // A cursor left visible would be seen hopping over the changed cells.
    if (cursorShown_ != 0) out_ += HideCursor;
    cursorShown_ = 0;
    for (int y = 0; y < rows; ++y) DrawRow(screen, y);
  }
  shadowValid_ = true;
  ShowCursor(cursor, rows);
  bytesSent_ += out_.size();
  return out_;
}

bool Renderer::Changed(const ScreenMemory& screen, int x, int y) const {
  return !shadowValid_ || screen.At(x + 1, y + 1) != shadow_.At(x + 1, y + 1);
}

void Renderer::DrawRow(const ScreenMemory& screen, int y) {
  for (int x = 0; x < ScreenColumns; ++x) {
    if (!Changed(screen, x, y)) continue;
    std::string move = MoveBytes(x, y);
    if (!move.empty() && ResendBytes(screen, x, y) < move.size()) {
      for (int gap = x_; gap < x; ++gap) DrawCell(screen.At(gap + 1, y + 1), gap, y);
    } else {
      out_ += move;
    }
    DrawCell(screen.At(x + 1, y + 1), x, y);
  }
}

// The bytes it takes to send again the unchanged cells from the cursor up to
// column X of row Y, in place of a move over them: possible only when they
// all have the colour already set.
size_t Renderer::ResendBytes(const ScreenMemory& screen, int x, int y) const {
  if (y != y_ || x_ == Unknown || x_ > x) return SIZE_MAX;
  size_t bytes = 0;
  for (int gap = x_; gap < x; ++gap) {
    ScreenCell cell = screen.At(gap + 1, y + 1);
    if (cell.Attr != attr_) return SIZE_MAX;
    bytes += Cp437Glyph(cell.Char, charset_).size();
  }
  return bytes;
}

void Renderer::DrawCell(ScreenCell cell, int x, int y) {
  SetAttr(cell.Attr);
  out_ += Cp437Glyph(cell.Char, charset_);
  shadow_.At(x + 1, y + 1) = cell;
  // After the last column the terminal waits to wrap: the column is not
  // known until a carriage return or an absolute move.
  x_ = x + 1 < ScreenColumns ? x + 1 : Unknown;
  y_ = y;
}

// The shortest way from where the cursor is to column X, row Y (from 0):
// nothing, a relative move (Backspace, CR, CUU/CUD/CUF/CUB) or CUP.
std::string Renderer::MoveBytes(int x, int y) const {
  if (x == x_ && y == y_) return {};
  std::string best = Cup(x, y);
  if (y_ == Unknown) return best;
  std::string vertical = y < y_ ? Csi(y_ - y, 'A') : y > y_ ? Csi(y - y_, 'B') : "";
  std::string horizontal = x > 0 ? "\r" + Csi(x, 'C') : "\r";
  if (x_ != Unknown) {
    std::string relative = x == x_       ? ""
                           : x == x_ - 1 ? "\b"
                           : x < x_      ? Csi(x_ - x, 'D')
                                         : Csi(x - x_, 'C');
    if (relative.size() < horizontal.size()) horizontal = relative;
  }
  if (vertical.size() + horizontal.size() < best.size()) best = vertical + horizontal;
  return best;
}

void Renderer::MoveTo(int x, int y) {
  out_ += MoveBytes(x, y);
  x_ = x;
  y_ = y;
}

// Sends only the parts of the colour that differ from the terminal's: PC
// foregrounds 8-15 as the bright colours 90-97 (16 distinct colours, unlike
// bold), backgrounds 40-47, bit 7 as blink.
void Renderer::SetAttr(uint8_t attr) {
  if (attr == attr_) return;
  int fg = attr & 15, bg = (attr >> 4) & 7;
  bool blink = attr & 0x80;
  bool known = attr_ != Unknown;
  std::string codes;
  auto add = [&codes](int code) {
    if (!codes.empty()) codes += ';';
    codes += std::to_string(code);
  };
  if (!known) add(0);
  if (!known || fg != (attr_ & 15)) add(fg < 8 ? 30 + AnsiColour[fg] : 90 + AnsiColour[fg - 8]);
  if (!known || bg != ((attr_ >> 4) & 7)) add(40 + AnsiColour[bg]);
  if (known ? blink != ((attr_ & 0x80) != 0) : blink) add(blink ? 5 : 25);
  out_ += "\x1b[" + codes + "m";
  attr_ = attr;
}

// The cursor last, where the program put it, when it is shown and on the
// screen; a cursor outside the rows shown stays hidden.
void Renderer::ShowCursor(const CursorState& cursor, int rows) {
  bool show = cursor.Visible && cursor.X >= 1 && cursor.X <= ScreenColumns && cursor.Y >= 1 &&
              cursor.Y <= rows;
  if (!show) {
    if (cursorShown_ != 0) out_ += HideCursor;
    cursorShown_ = 0;
    return;
  }
  MoveTo(cursor.X - 1, cursor.Y - 1);
  int style = CursorStyle(cursor);
  if (style != cursorStyle_) out_ += "\x1b[" + std::to_string(style) + " q";
  cursorStyle_ = style;
  if (cursorShown_ != 1) out_ += "\x1b[?25h";
  cursorShown_ = 1;
}

std::string TooSmallNotice(int rows, int termRows, int termColumns) {
  std::string text = "Terminal too small: 80x" + std::to_string(rows) + " needed, " +
                     std::to_string(termColumns) + "x" + std::to_string(termRows) + " available";
  std::string out = std::string(ClearAll) + HideCursor;
  if (termRows <= 0 || termColumns <= 0) return out;
  text.resize(std::min(text.size(), static_cast<size_t>(termColumns)));
  int column = (termColumns - static_cast<int>(text.size())) / 2;
  return out + Cup(column, (termRows - 1) / 2) + text;
}

}  // namespace skarmix
