#include "interact/picker.h"

#include <algorithm>

namespace skarmix {

namespace {

// The cursor keys' scan codes; the letters with the same codes act alike.
enum PickerKey : uint8_t {
  Home = 71,
  Up = 72,
  PgUp = 73,
  Left = 75,
  Right = 77,
  End = 79,
  Down = 80,
  PgDn = 81,
};

// One step of a diagonal key: wraps round its edge.
int WrapStep(int value, int delta, int last) {
  value += delta;
  return value < 1 ? last : value > last ? 1 : value;
}

// Moves the cursor for KEY; false when KEY is no move. The arrows walk the
// screen as one line (Left and Right along the rows, Up and Down along the
// columns) and stop at its ends; the diagonals wrap each edge on its own.
bool MoveCursor(uint8_t key, int rows, int& c, int& r) {
  switch (key) {
    case Right:
      if (c < ScreenColumns) {
        ++c;
      } else if (r < rows) {
        c = 1;
        ++r;
      }
      return true;
    case Left:
      if (c > 1) {
        --c;
      } else if (r > 1) {
        c = ScreenColumns;
        --r;
      }
      return true;
    case Up:
      if (r > 1) {
        --r;
      } else if (c > 1) {
        r = rows;
        --c;
      }
      return true;
    case Down:
      if (r < rows) {
        ++r;
      } else if (c < ScreenColumns) {
        r = 1;
        ++c;
      }
      return true;
    case End:
    case PgDn:
    case Home:
    case PgUp:
      r = WrapStep(r, key == End || key == PgDn ? 1 : -1, rows);
      c = WrapStep(c, key == PgDn || key == PgUp ? 1 : -1, ScreenColumns);
      return true;
    default: return false;
  }
}

}  // namespace

bool PickScreenPosition(Session& s, int index) {
  TextScreen& screen = s.screen;
  const int rows = screen.Rows();
  // The stretch of a full-screen window is the whole screen; a smaller one
  // is shown as far as it goes, never read past its end.
  const TextWindow& under = screen.Window(index);
  const int saved = std::min((under.Y2 - under.Y1) * ScreenColumns + (under.X2 - under.X1) + 1,
                             rows * ScreenColumns);
  screen.OpenWindow(1, 1, ScreenColumns, rows, 0, BlankBorder, "");
  if (under.Saved) std::copy_n(under.Saved.get(), saved, screen.memory().Cells.begin());
  uint8_t start = 0, end = 15;
  screen.SetCursorShape(true, start, end);
  screen.SetTextWindow(1, 1, ScreenColumns, rows);

  DebuggerState& d = s.world.debugger;
  bool accepted = false;
  for (;;) {
    screen.GotoXY(d.PickerColumn, d.PickerRow);
    uint8_t key = screen.WaitKey();
    if (key == 0) key = screen.WaitKey();
    int c = d.PickerColumn, r = d.PickerRow;
    if (!MoveCursor(key, rows, c, r)) {
      accepted = key == 13;
      break;
    }
    d.PickerColumn = static_cast<uint8_t>(c);
    d.PickerRow = static_cast<uint8_t>(r);
  }
  screen.SetCursorShape(false, start, end);
  screen.CloseWindow();
  return accepted;
}

uint16_t PickedAddress(const World& world, int display) {
  const DebuggerState& d = world.debugger;
  const int32_t position = (d.PickerRow - 1) * ScreenColumns + (d.PickerColumn - 1);
  return static_cast<uint16_t>(position * world.settings.CoreSize() / (display * ScreenColumns));
}

}  // namespace skarmix
