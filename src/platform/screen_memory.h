// Screen memory: 80 columns by up to 50 rows of (code page 437 character,
// PC attribute) cells. All drawing writes here; the terminal layer shows it.
#pragma once

#include <array>
#include <cstdint>

namespace skarmix {

inline constexpr int ScreenColumns = 80;
inline constexpr int MaxScreenRows = 50;

struct ScreenCell {
  uint8_t Char;
  uint8_t Attr;
  friend constexpr bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

inline constexpr ScreenCell BlankCell{' ', 7};

struct ScreenMemory {
  std::array<ScreenCell, ScreenColumns * MaxScreenRows> Cells;

  ScreenMemory() { Cells.fill(BlankCell); }
  // Columns and rows are counted from 1.
  ScreenCell& At(int x, int y) { return Cells[(y - 1) * ScreenColumns + (x - 1)]; }
  const ScreenCell& At(int x, int y) const { return Cells[(y - 1) * ScreenColumns + (x - 1)]; }
};

}  // namespace skarmix
