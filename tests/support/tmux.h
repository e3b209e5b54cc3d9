// A tmux server of the test's own (its own socket, so no other session is
// touched) running the program in a real terminal: keys go in by
// send-keys, the screen comes back by capture-pane.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace skarmix::test {

inline bool HaveTmux() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

class Tmux {
 public:
  Tmux() : socket_("skarmix-test-" + std::to_string(getpid()) + "-" + std::to_string(++count_)) {}
  ~Tmux() { Run("kill-server"); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  std::string Run(const std::string& args) {
    std::string command = "tmux -f /dev/null -L " + socket_ + " " + args + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
      pclose(pipe);
    }
    return output;
  }

  // A session "t" of COLUMNS x ROWS running the shell command COMMAND.
  void Start(const std::string& command, int columns, int rows) {
    Run("new-session -d -s t -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " '" +
        command + "'");
  }

  std::string Screen() { return Run("capture-pane -p -t t"); }
  // The pane's state by a tmux format, such as #{alternate_on}.
  std::string Format(const std::string& format) {
    std::string value = Run("display-message -p -t t '" + format + "'");
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  void Keys(const std::string& keys) { Run("send-keys -t t " + keys); }

  // Waits up to SECONDS for the pane's FORMAT to read VALUE.
  bool WaitForFormat(const std::string& format, const std::string& value, int seconds = 5) {
    for (int i = 0; i < seconds * 100; ++i) {
      if (Format(format) == value) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Waits up to SECONDS for TEXT to be on the screen.
  bool WaitFor(const std::string& text, int seconds = 5) {
    for (int i = 0; i < seconds * 100; ++i) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  inline static int count_ = 0;
  std::string socket_;
};

}  // namespace skarmix::test
