// Framed boxes painted straight into screen memory.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen_memory.h"

namespace skarmix {

enum BorderStyle { DoubleBorder = 1, DoubleSingleBorder, SingleBorder, BlankBorder };

// Paints border, centred title and a blank interior over the rectangle
// (X1, Y1)-(X2, Y2), every cell in ATTR.
void DrawFrame(ScreenMemory& screen, int x1, int y1, int x2, int y2, uint8_t attr, int style,
               std::string_view title);
// The same border and title; the interior's characters and attributes stay.
void DrawBorder(ScreenMemory& screen, int x1, int y1, int x2, int y2, uint8_t attr, int style,
                std::string_view title);

}  // namespace skarmix
