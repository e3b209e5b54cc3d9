// The message that lists the valid ranges of the numeric settings.
#pragma once

#include "platform/console.h"

namespace skarmix {

inline constexpr long TurnLimit = 2;

// Prints the range message and ends the program with exit code 1.
[[noreturn]] void RangeError(Console& console);

}  // namespace skarmix
