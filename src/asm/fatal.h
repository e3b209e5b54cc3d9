// The end of the program on a fatal error of options, configuration or
// assembly: a line end, the message, "Stop.", exit code 1.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace skarmix {

// What the program writes for a fatal error with MESSAGE.
std::string FatalText(std::string_view message);

[[noreturn]] void FatalError(Console& console, std::string_view message);

}  // namespace skarmix
