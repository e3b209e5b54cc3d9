#include "platform/std_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "platform/exit.h"
#include "platform/utf8.h"
#include "platform/write_all.h"

namespace skarmix {

namespace {

void AppendHex(std::string& shown, std::string_view bytes) {
  constexpr char Digits[] = "0123456789ABCDEF";
  for (unsigned char c : bytes) {
    shown += '<';
    shown += Digits[c >> 4];
    shown += Digits[c & 15];
    shown += '>';
  }
}

}  // namespace

StdStreams::StdStreams() {
  HoldStandardStreams();
  std::signal(SIGPIPE, SIG_IGN);
  outTerminal_ = isatty(STDOUT_FILENO);
  errTerminal_ = isatty(STDERR_FILENO);
}

// A terminal gets control bytes shown, not obeyed.
bool StdStreams::Write(int fd, bool terminal, std::string_view text) {
  if (!terminal) return WriteAll(fd, text);
  return WriteAll(fd, ShowControls(text));
}

void StdStreams::Out(std::string_view text) {
  // WriteAll leaves the error of the write that failed in errno.
  if (Write(STDOUT_FILENO, outTerminal_, text)) return;
  int error = errno;
  outputClosed_ = error == EPIPE;
  throw OutputFailed{error};
}

void StdStreams::Err(std::string_view text) {
  Write(STDERR_FILENO, errTerminal_, text);
}

void HoldStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // The streams below FD are open by now, so the lowest free number,
    // which open takes, is FD itself.
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDONLY);
  }
}

std::string ShowControls(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    unsigned char c = static_cast<unsigned char>(text[0]);
    size_t length = 1;
    char32_t code = c;
    if (c >= 0x80) length = Utf8Character(text, code);
    if (length == 0) {
      AppendHex(shown, text.substr(0, 1));
      length = 1;
    } else if ((code < 0x20 && c != '\t' && c != '\n') || code == 0x7F) {
      shown += '^';
      shown += static_cast<char>(code ^ 0x40);
    } else if (code >= 0x80 && code <= 0x9F) {
      AppendHex(shown, text.substr(0, length));
    } else {
      shown += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return shown;
}

}  // namespace skarmix
