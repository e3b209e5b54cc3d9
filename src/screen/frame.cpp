#include "screen/frame.h"

#include <algorithm>
#include <string>

namespace skarmix {

namespace {

// Code page 437 characters of each style: top-left, top-right, bottom-left,
// bottom-right, horizontal edge, vertical edge.
struct Border {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

constexpr Border Borders[] = {
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},  // double
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},  // double top and bottom, single sides
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},  // single
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // blank
};

// Paints the border and title of the rectangle; the interior too when
// FILL is set (a frame), else only the border cells (a border).
void Paint(ScreenMemory& screen, int x1, int y1, int x2, int y2, uint8_t attr, int style,
           std::string_view title, bool fill) {
  const Border& b = Borders[std::clamp(style, 1, 4) - 1];
  const int w = x2 - x1;
  // A title too long for the top edge keeps its start and ends in "...".
  std::string shown(title);
  if (!shown.empty() && static_cast<int>(shown.size()) >= w - 4)
    shown = shown.substr(0, static_cast<size_t>(std::max(0, w - 7))) + "...";
  const int titleStart = x1 + 1 + (w - static_cast<int>(shown.size())) / 2;

  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const bool border = x == x1 || x == x2 || y == y1 || y == y2;
      if (!border && !fill) continue;
      uint8_t c = ' ';
      if (x == x1)
        c = y == y1 ? b.topLeft : y == y2 ? b.bottomLeft : b.vertical;
      else if (x == x2)
        c = y == y1 ? b.topRight : y == y2 ? b.bottomRight : b.vertical;
      else if (y == y1)
        c = x >= titleStart && x < titleStart + static_cast<int>(shown.size())
                ? static_cast<uint8_t>(shown[x - titleStart])
                : b.horizontal;
      else if (y == y2)
        c = b.horizontal;
      screen.At(x, y) = {c, attr};
    }
  }
}

}  // namespace

void DrawFrame(ScreenMemory& screen, int x1, int y1, int x2, int y2, uint8_t attr, int style,
               std::string_view title) {
  Paint(screen, x1, y1, x2, y2, attr, style, title, true);
}

void DrawBorder(ScreenMemory& screen, int x1, int y1, int x2, int y2, uint8_t attr, int style,
                std::string_view title) {
  Paint(screen, x1, y1, x2, y2, attr, style, title, false);
}

}  // namespace skarmix
