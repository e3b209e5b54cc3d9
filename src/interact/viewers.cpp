#include "interact/viewers.h"

#include <string>

#include "interact/cell_text.h"
#include "screen/frame.h"
#include "screen/text_screen.h"

namespace skarmix {

namespace {

constexpr char ProcessMark = static_cast<char>(254);  // a small filled square

// The six columns before a viewer line: process mark, owner, break, watch.
// CellFlags is not kept in speed mode, so its columns stay blank there.
std::string MarkColumns(const World& world, uint16_t address, bool processMark) {
  std::string marks(6, ' ');
  if (processMark) marks[0] = ProcessMark;
  if (world.battle.SpeedMode) return marks;
  const uint8_t flags = world.arena.CellFlags[address];
  if ((flags & OwnerMask) == OwnerMarks[0]) marks[2] = '0';
  if ((flags & OwnerMask) == OwnerMarks[1]) marks[2] = '1';
  if (flags & BreakFlag) marks[3] = 'B';
  if (flags & WatchFlag) marks[4] = 'W';
  return marks;
}

// One line of a panel: the mark columns and the viewer line from X1.
void DrawLine(const World& world, ScreenMemory& screen, uint16_t address, bool processMark, int x1,
              int y, uint8_t attr) {
  PutString(screen, x1, y, MarkColumns(world, address, processMark), attr);
  DrawCellLine(screen, world, address, x1 + 6, y, attr);
}

uint16_t Fold(int address, int coreSize) {
  address %= coreSize;
  return static_cast<uint16_t>(address < 0 ? address + coreSize : address);
}

}  // namespace

std::string RightAligned(int value, size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

void DrawCellLine(ScreenMemory& screen, const World& world, uint16_t address, int x, int y,
                  uint8_t attr) {
  // CellText with the address before it, four blanks after the name and a
  // blank after the comma.
  const std::string text = CellText(world.arena.Core[address], world.settings);
  PutString(screen, x, y,
            RightAligned(address, 4) + ' ' + text.substr(0, 3) + "    " + text.substr(4, 6) +
                " , " + text.substr(12, 6),
            attr);
}

void DrawPanel(const World& world, ScreenMemory& screen, uint16_t& highlighted, uint16_t address,
               uint16_t entry, int warrior, int x1, int y1, int x2, int y2, uint8_t attr,
               uint8_t highlightAttr, bool highlight) {
  const Warrior& owner = world.warriors[warrior];
  const int n = y2 - y1;
  const int middle = y1 + n / 2;
  // The attribute of ROW; the middle row's address is the highlighted one.
  const auto lineAttr = [&](int row, uint16_t a) {
    if (row != middle || !highlight) return attr;
    highlighted = a;
    return highlightAttr;
  };

  // A warrior that has lost its last process has none to show.
  const int count = world.debugger.ProcessCounts[warrior];
  if (world.debugger.MemoryViewer) {
    const uint16_t pc = owner.Queue[entry].Address;
    for (int k = 0; k <= n; ++k) {
      const uint16_t a = Fold(address - n / 2 + k, world.settings.CoreSize());
      DrawLine(world, screen, a, a == pc && count > 0, x1, y1 + k, lineAttr(y1 + k, a));
    }
    return;
  }

  // A ring shorter than the panel is centred on the middle row.
  const int first = n < count ? y1 : middle - count / 2;
  const int last = n < count ? y2 : first + count - 1;
  uint16_t e = StepProcess(world, warrior, entry, first - middle);
  for (int row = y1; row <= y2; ++row) {
    if (row < first || row > last) {
      DrawFrame(screen, x1, row, x2, row, attr, BlankBorder, "");
      continue;
    }
    const uint16_t a = owner.Queue[e].Address;
    DrawLine(world, screen, a, e == owner.Current, x1, row, lineAttr(row, a));
    e = owner.Queue[e].Next;
  }
}

uint16_t StepProcess(const World& world, int warrior, uint16_t entry, int delta) {
  const int k = world.debugger.ProcessCounts[warrior] + delta;
  const std::vector<QueueEntry>& queue = world.warriors[warrior].Queue;
  for (int i = 0; i < k; ++i) entry = queue[entry].Next;
  return entry;
}

bool InProcessRing(const World& world, int warrior, uint16_t entry) {
  const Warrior& owner = world.warriors[warrior];
  uint16_t e = owner.Current;
  for (int i = 0; i < world.debugger.ProcessCounts[warrior]; ++i, e = owner.Queue[e].Next)
    if (e == entry) return true;
  return false;
}

}  // namespace skarmix
