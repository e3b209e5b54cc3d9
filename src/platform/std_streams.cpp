#include "platform/std_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/exit.h"
#include "platform/terminal.h"

namespace skarmix {

StdStreams::StdStreams() {
  HoldStandardStreams();
  std::signal(SIGPIPE, SIG_IGN);
}

void StdStreams::Out(std::string_view text) {
  // WriteAll leaves the error of the write that failed in errno.
  if (WriteAll(STDOUT_FILENO, text)) return;
  int error = errno;
  outputClosed_ = error == EPIPE;
  throw OutputFailed{error};
}

void StdStreams::Err(std::string_view text) {
  WriteAll(STDERR_FILENO, text);
}

void HoldStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // The streams below FD are open by now, so the lowest free number,
    // which open takes, is FD itself.
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDONLY);
  }
}

}  // namespace skarmix
