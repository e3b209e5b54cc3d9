#include "platform/std_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal.h"

namespace skarmix {
namespace {

// In a child process, so that the test's own streams stay as they are: a
// closed stream is held by a number no file can take, and writing it fails.
TEST(StdStreams, AClosedStreamStaysClosedToWritesAndToOtherFiles) {
  for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(stream);
      HoldStandardStreams();
      int other = open("/dev/null", O_RDWR);
      bool held = fcntl(stream, F_GETFD) != -1 && other > STDERR_FILENO;
      bool refused = !WriteAll(stream, "lost") && errno == EBADF;
      _exit(held && refused ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "stream " << stream;
  }
}

}  // namespace
}  // namespace skarmix
