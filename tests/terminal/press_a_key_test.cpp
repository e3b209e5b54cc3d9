// The program in a real terminal (tmux): the key prompt after a listing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "support/tmux.h"

namespace skarmix {
namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(Terminal, ListingWaitsForOneWholeKeyAndErasesThePrompt) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  dir.Write("imp.red", ";name Imp\nMOV 0, 1\n");
  dir.Write("dat.red", ";name Sitter\nJMP 0\n");
  test::Tmux tmux;
  std::string command = "cd " + dir.path().string() + " && " + SKARMIX_BINARY +
                        " -NOVIEW -C 5 ./imp.red ./dat.red; echo EXIT=$?; sleep 10";
  tmux.Start(command, 80, 25);

  ASSERT_TRUE(tmux.WaitFor("<Press a key>")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("Warrior Imp by Unknown\nMOV $0 $1\n<Press a key>"), 0u)
      << tmux.Screen();

  // An arrow key is one key: its escape sequence must not answer the
  // second prompt as well.
  tmux.Run("send-keys -t t Up");
  ASSERT_TRUE(tmux.WaitFor("Warrior Sitter")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("<Press a key>")) << tmux.Screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::string waiting = tmux.Screen();
  EXPECT_EQ(waiting.find("EXIT="), std::string::npos) << waiting;
  EXPECT_EQ(Count(waiting, "<Press a key>"), 1) << waiting;

  tmux.Run("send-keys -t t x");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();
  std::string done = tmux.Screen();
  EXPECT_EQ(done.find("<Press a key>"), std::string::npos) << done;
  EXPECT_NE(done.find("2: Sitter by Unknown\nTie\n"), std::string::npos) << done;
}

TEST(Terminal, ASignalWhileWaitingForAKeyLeavesTheTerminalAsItWas) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir dir;
  dir.Write("imp.red", "MOV 0, 1\n");
  test::Tmux tmux;
  // The program takes over the shell's process, so its number is known;
  // afterwards the script shows the terminal's line mode and echo.
  dir.Write("run.sh", std::string("sh -c 'echo $$ > pid; exec ") + SKARMIX_BINARY +
                          " ./imp.red'\n"
                          "stty -a | tr ' ;' '\\n\\n' | grep -x -e -icanon -e icanon -e -echo "
                          "-e echo | tr '\\n' ' '\n"
                          "echo END\nsleep 10\n");
  tmux.Start("cd " + dir.path().string() + " && sh run.sh", 80, 25);
  ASSERT_TRUE(tmux.WaitFor("<Press a key>")) << tmux.Screen();
  std::string pid;
  std::ifstream(dir.path() / "pid") >> pid;
  ASSERT_FALSE(pid.empty());
  ASSERT_EQ(system(("kill -TERM " + pid).c_str()), 0);
  ASSERT_TRUE(tmux.WaitFor("END")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("icanon echo END"), std::string::npos) << tmux.Screen();
}

}  // namespace
}  // namespace skarmix
