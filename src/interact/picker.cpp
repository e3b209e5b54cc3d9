#include "interact/picker.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "screen/palette.h"

namespace skarmix {

namespace {

// One step of a diagonal key: wraps round its edge.
int WrapStep(int value, int delta, int last) {
  value += delta;
  return value < 1 ? last : value > last ? 1 : value;
}

// One step along the screen read as one line of LENGTH cells that stops at
// its ends: ALONG counts its stretches (rows or columns) of ACROSS cells,
// WITHIN the cell in the stretch.
void WalkStep(int delta, int across, int length, int& along, int& within) {
  const int index = std::clamp((along - 1) * across + (within - 1) + delta, 0, length - 1);
  along = index / across + 1;
  within = index % across + 1;
}

// Moves the cursor for KEY; false when KEY is no move. The arrows walk the
// screen as one line (Left and Right along the rows, Up and Down along the
// columns); the diagonals wrap each edge on its own.
bool MoveCursor(uint8_t key, int rows, int& c, int& r) {
  const int cells = rows * ScreenColumns;
  switch (key) {
    case ScanRight:
    case ScanLeft: WalkStep(key == ScanRight ? 1 : -1, ScreenColumns, cells, r, c); return true;
    case ScanUp:
    case ScanDown: WalkStep(key == ScanDown ? 1 : -1, rows, cells, c, r); return true;
    case ScanEnd:
    case ScanPgDn:
    case ScanHome:
    case ScanPgUp:
      r = WrapStep(r, key == ScanEnd || key == ScanPgDn ? 1 : -1, rows);
      c = WrapStep(c, key == ScanPgDn || key == ScanPgUp ? 1 : -1, ScreenColumns);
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
  screen.OpenWindow(1, 1, ScreenColumns, rows, BackdropAttr, BlankBorder, "");
  if (under.Saved) std::copy_n(under.Saved.get(), saved, screen.memory().Cells.begin());
  uint8_t start = 0, end = 15;
  screen.SetCursorShape(true, start, end);
  screen.SetTextWindow(1, 1, ScreenColumns, rows);

  DebuggerState& d = s.world.debugger;
  bool accepted = false;
  for (;;) {
    screen.GotoXY(d.PickerColumn, d.PickerRow);
    uint8_t key = screen.WaitKey();
    if (key == KeyExtended) key = screen.WaitKey();
    int c = d.PickerColumn, r = d.PickerRow;
    if (!MoveCursor(key, rows, c, r)) {
      accepted = key == KeyEnter;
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
