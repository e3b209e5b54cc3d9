#include "platform/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace skarmix {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      // A terminal left non-blocking by another program is waited for a
      // while; one that takes nothing in that time is as good as gone.
      pollfd p{fd, POLLOUT, 0};
      if (errno == EAGAIN && poll(&p, 1, 1000) > 0) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace skarmix
