/*
 * Checks that a closed standard stream is held against reuse, in one forked child per stream that
 * reports by its exit code, and that control bytes and malformed UTF-8 come out as visible text,
 * from a table of inputs and expected results.
 */
#include "platform/std_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/write_all.h"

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
      // open returns the lowest free number, so a result above 2 proves that 0, 1 and 2 are all
      // taken.
      bool held = fcntl(stream, F_GETFD) != -1 && other > STDERR_FILENO;
      // The number is open by now, so EBADF here means it is not open for writing.
      bool refused = !WriteAll(stream, "lost") && errno == EBADF;
      // _exit skips the exit handlers and stdio buffers copied from the parent, which would
      // otherwise run or be flushed twice.
      _exit(held && refused ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "stream " << stream;
  }
}

TEST(StdStreams, ShowControlsMakesControlBytesVisible) {
  using namespace std::string_literals;
  // Literals are split after some hex escapes because the escape would swallow a following hex
  // digit, as the 2 in "2J"; the s suffix keeps the text after \0.
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Imp by Tester\tand tab\n", "Imp by Tester\tand tab\n"},
      {"\x1b]0;Owned\x07Name", "^[]0;Owned^GName"},
      {"\x1b[2J\x1b[H", "^[[2J^[[H"},
      {"over\rwrite", "over^Mwrite"},
      {"nul \0, del \x7f, unit \x1f"s, "nul ^@, del ^?, unit ^_"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x8d", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x8d"},
      {"\xc2\xa0no-break", "\xc2\xa0no-break"},
      {"raw csi \x9b" "2J", "raw csi <9B>2J"},
      {"utf-8 csi \xc2\x9b" "2J", "utf-8 csi <C2><9B>2J"},
      {"\xc2\x80\xc2\x9f", "<C2><80><C2><9F>"},
      {"overlong \xc0\x9b \xe0\x80\x9b", "overlong <C0><9B> <E0><80><9B>"},
      {"surrogate \xed\xa0\x80", "surrogate <ED><A0><80>"},
      {"too high \xf4\x90\x80\x80", "too high <F4><90><80><80>"},
      {"cut short \xe2\x82", "cut short <E2><82>"},
      {"cp437 B\x94se", "cp437 B<94>se"},
      {"lead then ascii \xc3"
       "A",
       "lead then ascii <C3>A"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowControls(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace skarmix
