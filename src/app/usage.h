#pragma once

#include <string>
#include <string_view>

namespace skarmix {

// The name of the program file without directories and extension.
std::string ProgramName(std::string_view path);
std::string UsageText(std::string_view programName);

}  // namespace skarmix
