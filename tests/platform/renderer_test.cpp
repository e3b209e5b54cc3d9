/*
 * Checks the bytes the renderer sends, either against exact strings or by applying them to
 * ModelTerminal, which keeps cells, cursor and colours as a terminal would and records what it
 * does not understand as a fault. ExpectShows then compares that model with the screen memory. A
 * Renderer sends the differences from its previous frame, so the steps of a test depend on their
 * order: each starts from the cells, cursor position and colours the one before left behind.
 */
#include "platform/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace skarmix {
namespace {

// A terminal of 80 columns that understands the sequences the renderer may
// send, and counts everything else as a fault: what the user would see.
class ModelTerminal {
 public:
  // Clearing leaves written false, which tells a row that was never drawn from one drawn with
  // spaces.
  struct Cell {
    std::string glyph = " ";
    int attr = -1;  // -1: the terminal's own colours, after a reset
    bool written = false;
    friend bool operator==(const Cell&, const Cell&) = default;
  };

  explicit ModelTerminal(int rows) : rows_(rows), cells_(rows * ScreenColumns) {}

  // Cursor, colours and a pending wrap carry over from one call to the next, so frames must be
  // applied in the order they were made. A sequence without its final byte reaches Control with a
  // NUL final and is recorded as a fault.
  void Apply(std::string_view bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      unsigned char c = bytes[at];
      if (c == 0x1b && at + 1 < bytes.size() && bytes[at + 1] == '[') {
        size_t end = at + 2;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
        Control(bytes.substr(at + 2, end - at - 2), end < bytes.size() ? bytes[end] : '\0');
        at = end + 1;
      } else if (c == '\r') {
        x_ = 0, wrapPending_ = false, ++at;
      } else if (c == '\b') {
        x_ = std::max(0, x_ - 1), wrapPending_ = false, ++at;
      } else if (c >= 0x20) {
        // The lead byte gives the length of the UTF-8 character, so a box-drawing glyph starting
        // with 0xe2 is put into one cell as three bytes.
        size_t length = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        Put(std::string(bytes.substr(at, length)));
        at += length;
      } else {
        Fault("control byte " + std::to_string(c));
        ++at;
      }
    }
  }

  const Cell& At(int x, int y) const { return cells_[(y - 1) * ScreenColumns + (x - 1)]; }
  int CursorX() const { return x_ + 1; }
  int CursorY() const { return y_ + 1; }
  bool cursorShown = true;
  int cursorStyle = 0;
  std::vector<std::string> faults;

 private:
  void Fault(const std::string& what) { faults.push_back(what); }

  void Put(const std::string& glyph) {
    // After column 80 is written the cursor stays there with a wrap pending, so text that follows
    // without a move is a fault.
    if (wrapPending_) return Fault("text past the last column");
    if (y_ >= rows_) return Fault("text below the last row");
    cells_[y_ * ScreenColumns + x_] = {glyph, attr_, true};
    if (x_ == ScreenColumns - 1)
      wrapPending_ = true;
    else
      ++x_;
  }

  void Control(std::string_view params, char final) {
    std::vector<int> n;
    bool isPrivate = !params.empty() && params[0] == '?';
    bool space = !params.empty() && params.back() == ' ';
    std::string p(params.substr(isPrivate ? 1 : 0, params.size() - isPrivate - space));
    // The bound is <= so that an empty string still yields one parameter, -1 for missing; n[0] can
    // then be read for ESC [ H too. The text 10;11 gives 10 and 11.
    for (size_t at = 0; at <= p.size();) {
      size_t end = std::min(p.find(';', at), p.size());
      n.push_back(end > at ? std::stoi(p.substr(at, end - at)) : -1);
      at = end + 1;
    }
    auto count = [&n] { return n[0] < 1 ? 1 : n[0]; };
    wrapPending_ = false;
    if (isPrivate && p == "25" && (final == 'h' || final == 'l')) {
      cursorShown = final == 'h';
    } else if (space && final == 'q') {
      cursorStyle = n[0];
    } else if (final == 'H') {
      y_ = (n[0] < 1 ? 1 : n[0]) - 1;
      x_ = (n.size() < 2 || n[1] < 1 ? 1 : n[1]) - 1;
    } else if (final == 'A' || final == 'B') {
      y_ = std::clamp(y_ + (final == 'A' ? -count() : count()), 0, rows_ - 1);
    } else if (final == 'C' || final == 'D') {
      x_ = std::clamp(x_ + (final == 'D' ? -count() : count()), 0, ScreenColumns - 1);
    } else if (final == 'J' && n[0] == 2) {
      // Clearing leaves the cursor where it is, so drawing from the top needs a move as well.
      std::fill(cells_.begin(), cells_.end(), Cell{" ", attr_, false});
    } else if (final == 'm') {
      // Codes apply in order: 0;37;40 resets first and then builds attribute 0x07, while a reset
      // at the end would undo the colours.
      for (int code : n) Sgr(code);
    } else {
      Fault("sequence " + std::string(params) + final);
    }
  }

  // Colours back as the PC numbers them.
  void Sgr(int code) {
    // ANSI and PC numbering swap the red and blue bits, so 33;46 becomes foreground 6 and
    // background 3, attribute 0x36.
    static constexpr int PcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    int attr = attr_ < 0 ? 0 : attr_;
    if (code == 0)
      attr_ = -1;
    else if (code >= 30 && code <= 37)
      attr_ = (attr & ~15) | PcColour[code - 30];
    else if (code >= 90 && code <= 97)
      attr_ = (attr & ~15) | (8 + PcColour[code - 90]);
    else if (code >= 40 && code <= 47)
      attr_ = (attr & ~0x70) | PcColour[code - 40] << 4;
    else if (code == 5)
      attr_ = attr | 0x80;
    else if (code == 25)
      attr_ = attr & 0x7f;
    else
      Fault("colour " + std::to_string(code));
  }

  int rows_;
  std::vector<Cell> cells_;
  int x_ = 0, y_ = 0;
  bool wrapPending_ = false;
  int attr_ = -1;
};

// The model shows SCREEN's top ROWS rows and CURSOR, and nothing below them.
void ExpectShows(const ModelTerminal& term, const ScreenMemory& screen, int rows,
                 const CursorState& cursor, int termRows, Charset charset = Charset::Utf8) {
  EXPECT_EQ(term.faults, std::vector<std::string>{});
  for (int y = 1; y <= termRows; ++y)
    for (int x = 1; x <= ScreenColumns; ++x) {
      const ModelTerminal::Cell& shown = term.At(x, y);
      if (y > rows) {
        // A failed ASSERT leaves just this helper, so a caller that loops has to check
        // HasFatalFailure itself.
        ASSERT_FALSE(shown.written) << x << "," << y;
        continue;
      }
      ScreenCell cell = screen.At(x, y);
      ASSERT_EQ(shown.glyph, Cp437Glyph(cell.Char, charset)) << x << "," << y;
      ASSERT_EQ(shown.attr, cell.Attr) << x << "," << y;
    }
  bool visible = cursor.Visible && cursor.Y <= rows;
  EXPECT_EQ(term.cursorShown, visible);
  if (visible) {
    EXPECT_EQ(term.CursorX(), cursor.X);
    EXPECT_EQ(term.CursorY(), cursor.Y);
    EXPECT_EQ(term.cursorStyle, cursor.StartLine == 0 ? 2 : 4);
  }
}

TEST(Renderer, TheTerminalShowsEveryFrameOfRandomChanges) {
  for (Charset charset : {Charset::Utf8, Charset::Ascii})
    for (int rows : {25, 50, 1}) {
      SCOPED_TRACE(charset == Charset::Utf8 ? "UTF-8" : "ASCII");
      std::mt19937 random(rows);
      ScreenMemory screen;
      CursorState cursor;
      Renderer renderer(charset);
      // The model has MaxScreenRows rows whatever the frame draws, so output below the frame's
      // rows lands in a cell and is noticed.
      ModelTerminal term(MaxScreenRows);
      const uint8_t attrs[] = {0x07, 0x1f, 0x0e, 0x8c, 0x70, 0x07, 0x4a};
      for (int frame = 0; frame < 300; ++frame) {
        int edits = frame % 10 == 0 ? 500 : static_cast<int>(random() % 40);
        for (int i = 0; i < edits; ++i) {
          int x = 1 + static_cast<int>(random() % ScreenColumns);
          int y = 1 + static_cast<int>(random() % MaxScreenRows);
          // Runs of cells, as text is written, and single cells, as a battle marks.
          for (int run = random() % 3 == 0 ? 8 : 1; run > 0 && x <= ScreenColumns; --run, ++x)
            screen.At(x, y) = {static_cast<uint8_t>(random()), attrs[random() % std::size(attrs)]};
        }
        cursor.Visible = random() % 3 == 0;
        cursor.X = static_cast<uint8_t>(1 + random() % ScreenColumns);
        cursor.Y = static_cast<uint8_t>(1 + random() % rows);
        cursor.StartLine = random() % 2 ? 0 : 6;
        cursor.EndLine = cursor.StartLine == 0 ? 15 : 7;
        if (frame % 50 == 49) renderer.Invalidate();
        term.Apply(renderer.Frame(screen, rows, cursor));
        ExpectShows(term, screen, rows, cursor, MaxScreenRows, charset);
        // Frames build on one another, so after a first mismatch the later ones would tell nothing
        // new.
        if (HasFatalFailure() || !term.faults.empty()) return;
      }
    }
}

// A terminal whose locale is not UTF-8 gets one ASCII byte a cell: the
// nearest character for the glyphs that have no ASCII form.
TEST(Renderer, WithoutUtf8EachCellIsItsNearestAsciiCharacter) {
  struct Case {
    const char* what;
    std::vector<uint8_t> codes;
    const char* shown;
  } cases[] = {
      {"text", {'A', 'z', '0', ' ', '~', '{'}, "Az0 ~{"},
      {"a single frame", {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9, 0xC3, 0xB4, 0xC5}, "+-+|+++++"},
      {"a double frame", {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC, 0xCC, 0xB9, 0xCE}, "+=+|+++++"},
      {"mixed frames", {0xD5, 0xB8, 0xD6, 0xB7, 0xD1, 0xCF, 0xD2, 0xD0}, "++++++++"},
      {"blocks", {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFE, 0x16}, "##########"},
      {"bullets", {0x07, 0xF9, 0xFA}, "..."},
      {"blank and no-break space", {0x00, 0xFF}, "  "},
      {"arrows", {0x10, 0x11, 0x18, 0x19, 0x1A, 0x1B, 0x1E, 0x1F}, "><^v><^v"},
      {"letters with accents", {0x80, 0x81, 0x82, 0x8E, 0x99, 0xA4, 0xE1}, "CueAOnB"},
  };
  for (const Case& c : cases) {
    ScreenMemory screen;
    for (size_t i = 0; i < c.codes.size(); ++i)
      screen.At(static_cast<int>(i) + 1, 1).Char = c.codes[i];
    Renderer renderer(Charset::Ascii);
    const std::string frame(renderer.Frame(screen, 1, {}));
    // Reset, clear, hide the cursor, go home, then grey on black. The cells keep one colour, so
    // exactly one byte for each of the 80 columns follows.
    const std::string cleared = "\x1b[0m\x1b[2J\x1b[?25l\x1b[H\x1b[0;37;40m";
    ASSERT_EQ(frame.substr(0, cleared.size()), cleared) << c.what;
    EXPECT_EQ(frame.substr(cleared.size(), c.codes.size()), c.shown) << c.what;
    EXPECT_EQ(frame.size(), cleared.size() + ScreenColumns) << c.what;
  }
  // Every character is one printable ASCII byte; ASCII stays itself.
  for (int c = 0; c < 256; ++c) {
    const std::string_view glyph = Cp437Glyph(static_cast<uint8_t>(c), Charset::Ascii);
    ASSERT_EQ(glyph.size(), 1u) << c;
    EXPECT_TRUE(glyph[0] >= 0x20 && glyph[0] < 0x7F) << c;
    if (c >= 0x20 && c < 0x7F) {
      EXPECT_EQ(glyph[0], c);
    }
  }
}

// Two rows, blank and grey on black, drawn in full, the cursor hidden.
std::string FirstFrameOfTwoBlankRows() {
  // The first row ends with a wrap pending at column 80, so row 2 is reached by an absolute move.
  return "\x1b[0m\x1b[2J\x1b[?25l\x1b[H\x1b[0;37;40m" + std::string(80, ' ') + "\x1b[2H" +
         std::string(80, ' ');
}

TEST(Renderer, SendsOnlyTheChangesInTheirCheapestForm) {
  ScreenMemory screen;
  CursorState hidden;
  Renderer renderer;
  EXPECT_EQ(renderer.Frame(screen, 2, hidden), FirstFrameOfTwoBlankRows());
  // Each step starts where the last left the cursor. After X in column 10 it stands in 11, so Y in
  // 12 costs one repeated space instead of a three-byte move. From 13 to 40 is a move of 27. For d
  // in 5, the blank in 4 has attribute 7 while 0x0c is in force, so repeating it would need colour
  // changes, and ESC [ C is sent.
  struct Step {
    const char* name;
    std::vector<std::pair<int, ScreenCell>> cells;  // column on row 1, cell
    std::string bytes;
  } steps[] = {
      {"nothing changed", {}, ""},
      {"after the last column only an absolute move", {{10, {'X', 7}}}, "\x1b[1;10HX"},
      {"a short gap is sent again", {{12, {'Y', 7}}}, " Y"},
      {"a long gap is skipped", {{40, {'Z', 7}}}, "\x1b[27CZ"},
      {"one back is a backspace", {{40, {'z', 7}}}, "\bz"},
      {"back to the start of the line", {{1, {'a', 7}}}, "\ra"},
      {"only the foreground changes", {{2, {'b', 0x0c}}, {3, {'c', 0x0c}}}, "\x1b[91mbc"},
      {"a gap in another colour is moved over", {{5, {'d', 0x0c}}}, "\x1b[Cd"},
      {"bright on blue", {{6, {'e', 0x1f}}}, "\x1b[97;44me"},
      {"blink on, then off", {{7, {'f', 0x9f}}, {8, {'g', 0x1f}}}, "\x1b[5mf\x1b[25mg"},
      {"PC order: brown on cyan", {{9, {'h', 0x36}}}, "\x1b[33;46mh"},
      {"box drawing and marks",
       {{20, {0xc9, 7}}, {21, {249, 7}}, {22, {254, 7}}},
       "\x1b[10C\x1b[37;40m╔∙■"},
      {"low glyphs, 0 as blank, 127, 255",
       {{30, {1, 7}}, {31, {0, 7}}, {32, {127, 7}}, {33, {255, 7}}},
       "\x1b[7C☺ ⌂\u00a0"},
  };
  for (const Step& step : steps) {
    for (const auto& [x, cell] : step.cells) screen.At(x, 1) = cell;
    EXPECT_EQ(renderer.Frame(screen, 2, hidden), step.bytes) << step.name;
  }
}

TEST(Renderer, TheCursorComesLastInItsShape) {
  ScreenMemory screen;
  Renderer renderer;
  renderer.Frame(screen, 25, {});
  // While cells change, a visible cursor is hidden, then put back and shown without its shape
  // being sent again. Going from column 5 to 9 is a move of 4. Row 30 lies below the 25 drawn, and
  // since the cursor is already hidden nothing is sent.
  struct Step {
    const char* name;
    CursorState cursor;
    bool change;  // a cell changes in this frame
    std::string bytes;
  } steps[] = {
      {"underline for lines 6-7", {5, 3, true, 6, 7}, false, "\x1b[3;5H\x1b[4 q\x1b[?25h"},
      {"unchanged", {5, 3, true, 6, 7}, false, ""},
      {"hidden while cells change",
       {5, 3, true, 6, 7},
       true,
       "\x1b[?25l\x1b[H\x1b[31mQ\x1b[3;5H\x1b[?25h"},
      {"block for lines 0-15", {5, 3, true, 0, 15}, false, "\x1b[2 q"},
      {"moved", {9, 3, true, 0, 15}, false, "\x1b[4C"},
      {"hidden", {9, 3, false, 0, 15}, false, "\x1b[?25l"},
      {"below the rows shown it stays hidden", {1, 30, true, 0, 15}, false, ""},
  };
  for (const Step& step : steps) {
    if (step.change) screen.At(1, 1) = {'Q', 4};
    EXPECT_EQ(renderer.Frame(screen, 25, step.cursor), step.bytes) << step.name;
  }
}

TEST(Renderer, InvalidateOrOtherRowsDrawEverythingAgain) {
  ScreenMemory screen;
  screen.At(3, 2) = {'#', 0x2e};
  Renderer renderer;
  std::string first(renderer.Frame(screen, 2, {}));
  // 0x2e is bright yellow on green: foreground 14 is code 93, background 2 is 42. The blanks after
  // # need 37;40 again.
  EXPECT_NE(first.find("\x1b[2H  \x1b[93;42m#\x1b[37;40m "), std::string::npos);
  EXPECT_EQ(renderer.Frame(screen, 2, {}), "");
  renderer.Invalidate();
  EXPECT_EQ(renderer.Frame(screen, 2, {}), first);
  uint64_t before = renderer.BytesSent();
  std::string taller(renderer.Frame(screen, 3, {}));
  // The reset and the clear are four bytes each; they mark a full redraw, here caused by the new
  // row count alone.
  EXPECT_EQ(taller.substr(0, 8), "\x1b[0m\x1b[2J");
  EXPECT_EQ(renderer.BytesSent(), before + taller.size());
  // Three frames came before: the full one, an empty one and the repeat after Invalidate.
  EXPECT_EQ(before, 2 * first.size());
}

TEST(Renderer, RowsOutsideTheScreenAreClamped) {
  ScreenMemory screen;
  Renderer renderer;
  // A count of -3 acts as 0 rows, so the frame clears and hides the cursor but draws no cell.
  // Further down 99 acts as MaxScreenRows, and the model would record text below its last row as a
  // fault.
  EXPECT_EQ(renderer.Frame(screen, -3, {}), "\x1b[0m\x1b[2J\x1b[?25l");
  ModelTerminal term(MaxScreenRows);
  renderer.Invalidate();
  term.Apply(renderer.Frame(screen, 99, {}));
  ExpectShows(term, screen, MaxScreenRows, {}, MaxScreenRows);
}

TEST(TooSmallNotice, NamesBothSizesCentredAndCutToTheTerminal) {
  const std::string clear = "\x1b[0m\x1b[2J\x1b[?25l";
  // The notice is 49 characters long. On 70 columns (70 - 49) / 2 = 10 stay free before it, so it
  // starts in column 11, and of 20 rows it takes (20 + 1) / 2 = 10. With 12 columns it is cut to
  // its first 12 characters, and with none just the clearing remains.
  struct Case {
    int rows, termRows, termColumns;
    std::string bytes;
  } cases[] = {
      {25, 20, 70, clear + "\x1b[10;11HTerminal too small: 80x25 needed, 70x20 available"},
      {50, 49, 80, clear + "\x1b[25;16HTerminal too small: 80x50 needed, 80x49 available"},
      {25, 3, 12, clear + "\x1b[2HTerminal too"},
      {25, 1, 1, clear + "\x1b[HT"},
      {25, 0, 0, clear},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TooSmallNotice(c.rows, c.termRows, c.termColumns), c.bytes)
        << c.termColumns << "x" << c.termRows;
}

}  // namespace
}  // namespace skarmix
