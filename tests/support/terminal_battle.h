// The program run in tmux on the sample warriors, for the terminal tests:
// a folder, a script that runs it and reports how it ended, and the check
// that the terminal came back as it was.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux.h"

namespace skarmix::test {

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A folder with the sample warriors and a script that runs the program in
// it, its output in out.txt (or OUTPUT), and then tells how it ended and whether the
// terminal's modes came back.
class Battle {
 public:
  // RESPONSE sets the pace: steps per 1/60 s frame. LOCALE is the
  // program's, whatever the test's own.
  explicit Battle(const std::string& args, int response = 40, const std::string& output = "out.txt",
                  const std::string& locale = "C.UTF-8") {
    for (const char* name : {"dwarf.red", "imp.red"})
      dir_.Write(name, Slurp(std::filesystem::path(SKARMIX_SOURCE_DIR) / "warriors" / name));
    dir_.Write("pace.cfg", "RESPONSE " + std::to_string(response) + "\nLIST OFF\n");
    dir_.Write("run.sh", std::string("stty -g > before.txt\n") + "LC_ALL=" + locale +
                             " S88=pace.cfg sh -c 'echo $$ > pid; exec " + SKARMIX_BINARY + " " +
                             args + "' > " + output +
                             " 2> err.txt\n"
                             "code=$?\n"
                             "stty -g > after.txt\n"
                             "cmp -s before.txt after.txt && m=same || m=changed\n"
                             "clear; echo EXIT=$code MODES=$m\nsleep 30\n");
  }

  void Start(Tmux& tmux, int columns, int rows) {
    tmux.Start("cd " + dir_.path().string() + " && sh run.sh", columns, rows);
  }
  // Started from an interactive shell, as a user's job: a process group
  // with its shell outside it, which a stop signal can really stop. The
  // shell reads its lines without line editing, so that its terminal mode
  // is the terminal's own.
  void StartAsJob(Tmux& tmux, int columns, int rows) {
    tmux.Start("bash --norc --noprofile --noediting -i", columns, rows);
    tmux.Keys("-l 'cd " + dir_.path().string() + " && sh run.sh'");
    tmux.Keys("Enter");
  }
  const std::filesystem::path& Dir() const { return dir_.path(); }
  std::string Out() const { return Slurp(dir_.path() / "out.txt"); }
  std::string Err() const { return Slurp(dir_.path() / "err.txt"); }
  int Pid() const {
    int pid = 0;
    std::ifstream(dir_.path() / "pid") >> pid;
    return pid;
  }

 private:
  TempDir dir_;
};

// A battle at one step a frame on a terminal of 80x25, the smallest the
// battle screen takes: the start that most terminal tests share.
struct PacedBattle {
  explicit PacedBattle(const std::string& args) : battle(args, 1) {}

  // Starts it and waits for SHOWN on the screen: by default the imp's mark
  // on the map, so the round is running.
  testing::AssertionResult Start(const std::string& shown = "2") {
    battle.Start(tmux, 80, 25);
    return Shows(shown);
  }
  // The same, started as a user's job from an interactive shell.
  testing::AssertionResult StartAsJob() {
    battle.StartAsJob(tmux, 80, 25);
    if (!tmux.WaitForFormat("#{alternate_on}", "1"))
      return testing::AssertionFailure() << "no battle screen:\n" << tmux.Screen();
    return Shows("2");
  }

  Battle battle;
  Tmux tmux;

 private:
  testing::AssertionResult Shows(const std::string& text) {
    if (tmux.WaitFor(text)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no \"" << text << "\" on the screen:\n" << tmux.Screen();
  }
};

// The pane's terminal modes that tell a line from keys: "icanon echo" or
// "-icanon -echo".
inline std::string LineModes(Tmux& tmux) {
  const std::string command = "stty -F " + tmux.Format("#{pane_tty}") +
                              " -a | tr ' ;' '\\n\\n' | grep -x -e -icanon -e icanon -e -echo "
                              "-e echo | tr '\\n' ' '";
  std::string modes;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) modes.append(buffer, n);
    pclose(pipe);
  }
  while (!modes.empty() && modes.back() == ' ') modes.pop_back();
  return modes;
}

// After the program: its exit, the modes as before, the cursor shown and
// the normal screen back.
inline void ExpectRestored(Tmux& tmux, const std::string& exit) {
  ASSERT_TRUE(tmux.WaitFor("EXIT=")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("EXIT=" + exit + " MODES=same"), std::string::npos) << tmux.Screen();
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
}

}  // namespace skarmix::test
