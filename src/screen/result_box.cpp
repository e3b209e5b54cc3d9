/*
 * Centres a one-line result in a framed box halfway down the display, cutting it first.
 */
#include "screen/result_box.h"

#include "screen/frame.h"
#include "screen/palette.h"

namespace skarmix {

void DrawResultBox(ScreenMemory& screen, std::string_view text, int display) {
  text = text.substr(0, ResultBoxText);
  const int n = static_cast<int>(text.size());
  const int row = display / 2;
  // Ten characters give a frame over columns 34 to 45, with the text in 35 to 44.
  DrawFrame(screen, (80 - n) / 2 - 1, row - 1, (n + 80) / 2, row + 1, BoxAttr, DoubleBorder,
            " Result ");
  // The text takes the attributes the frame left.
  for (int i = 0; i < n; ++i) screen.At((80 - n) / 2 + i, row).Char = static_cast<uint8_t>(text[i]);
}

}  // namespace skarmix
