#include "platform/status_line.h"

#include <unistd.h>

#include <string>

namespace skarmix {

namespace {

// Standard error's failures have nowhere to be told; a short write only
// leaves the line untidy.
void WriteError(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(STDERR_FILENO, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

StatusLine::StatusLine() : terminal_(isatty(STDERR_FILENO) == 1) {}

void StatusLine::Show(std::string_view text) {
  if (!terminal_) return;
  // Carriage return, the text, then erase to the end of the line.
  WriteError("\r" + std::string(text) + "\x1b[K");
  drawn_ = true;
}

void StatusLine::Erase() {
  if (!drawn_) return;
  WriteError("\r\x1b[K");
  drawn_ = false;
}

}  // namespace skarmix
