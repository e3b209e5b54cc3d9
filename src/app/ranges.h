// The valid ranges of the numeric settings and the message that lists them.
#pragma once

#include "platform/console.h"

namespace skarmix {

inline constexpr long MaxCoreSizeLimit = 10000;
inline constexpr long MaxProcLimit = 10000;
inline constexpr long CyclesLimit = 1000000;
inline constexpr long RoundsLimit = 128;
inline constexpr long MaxInstrLimit = 240;
inline constexpr long TurnLimit = 2;

// Prints the range message and ends the program with exit code 1.
[[noreturn]] void RangeError(Console& console);

}  // namespace skarmix
