// Writing a whole text to a file descriptor.
#pragma once

#include <string_view>

namespace skarmix {

// Writes all of BYTES to FD, going on after signals; false when the
// terminal is gone. Safe in a signal handler.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace skarmix
