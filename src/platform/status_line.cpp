#include "platform/status_line.h"

#include <unistd.h>

#include <string>

#include "platform/write_all.h"

namespace skarmix {

StatusLine::StatusLine() : terminal_(isatty(STDERR_FILENO) == 1) {}

void StatusLine::Show(std::string_view text) {
  if (!terminal_) return;
  // Carriage return, the text, then erase to the end of the line.
  // Standard error's failures have nowhere to be told.
  WriteAll(STDERR_FILENO, "\r" + std::string(text) + "\x1b[K");
  drawn_ = true;
}

void StatusLine::Erase() {
  if (!drawn_) return;
  WriteAll(STDERR_FILENO, "\r\x1b[K");
  drawn_ = false;
}

}  // namespace skarmix
