// The " Result " box drawn over the battle view after a view round.
#pragma once

#include <string_view>

#include "platform/screen_memory.h"

namespace skarmix {

// The longest result the box shows: with 76 characters its frame spans
// columns 1 to 78; a longer result (a long warrior name) is cut there.
inline constexpr size_t ResultBoxText = 76;

void DrawResultBox(ScreenMemory& screen, std::string_view text, int display);

}  // namespace skarmix
