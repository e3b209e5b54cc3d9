// Runs the built program headless: standard input from /dev/null, outputs
// captured, in a given folder and with a given S88 variable.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace skarmix::test {

struct ProgramResult {
  std::string out;
  std::string err;
  int code = -1;   // the exit code, -1 when a signal ended the program
  int signal = 0;  // the signal that ended it, 0 when it exited
};

// Where the program's standard output goes.
enum class Output {
  Pipe,        // read by the test into ProgramResult::out
  FullDisk,    // /dev/full: every write fails for want of space
  Closed,      // no standard output at all
  GoneReader,  // a pipe whose reader has gone, as after "| head"
  Terminal,    // a pseudo-terminal in raw mode, which gets standard error
               // too; ProgramResult::out holds all it received
};

struct RunOptions {
  const char* s88 = nullptr;  // the S88 variable, unset when null
  Output output = Output::Pipe;
  std::vector<int> ignored = {};  // signals the program inherits ignored
  // Called with the standard output so far whenever more of it arrives;
  // it may, for one, send the program (PID) a signal.
  std::function<void(pid_t pid, const std::string& out)> watch = nullptr;
  // The same for the standard error so far.
  std::function<void(pid_t pid, const std::string& err)> watchErr = nullptr;
  const char* binary = SKARMIX_BINARY;  // or SKARMIX_HILL_BINARY
};

inline ProgramResult RunSkarmix(const std::vector<std::string>& args, const std::string& dir,
                                const RunOptions& options) {
  int outPipe[2], errPipe[2];
  ProgramResult result;
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
  if (options.output == Output::Terminal) {
    close(outPipe[0]);
    close(outPipe[1]);
    termios raw{};
    cfmakeraw(&raw);  // the bytes as written, no "\r" added to line ends
    winsize size{25, 80, 0, 0};
    if (openpty(&outPipe[0], &outPipe[1], nullptr, &raw, &size) != 0) return result;
  }
  // The reader goes before the program starts, so that its first write
  // already finds no one.
  if (options.output == Output::GoneReader) {
    close(outPipe[0]);
    outPipe[0] = -1;
  }
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(outPipe[1], 1);
    dup2(options.output == Output::Terminal ? outPipe[1] : errPipe[1], 2);
    if (options.output == Output::FullDisk) dup2(open("/dev/full", O_WRONLY), 1);
    if (options.output == Output::Closed) close(1);
    close(outPipe[0]);
    close(errPipe[0]);
    for (int ignored : options.ignored) signal(ignored, SIG_IGN);
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (options.s88)
      setenv("S88", options.s88, 1);
    else
      unsetenv("S88");
    std::vector<char*> argv;
    std::string binary = options.binary;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  // Read both outputs together so that neither can fill up and stall the
  // child.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = outPipe[0] >= 0 ? 2 : 1;
  while (open > 0 && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
        if (i == 0 && options.watch) options.watch(pid, result.out);
        if (i == 1 && options.watchErr) options.watchErr(pid, result.err);
      } else {
        // A pseudo-terminal whose other side is closed fails with EIO.
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

inline ProgramResult RunSkarmix(const std::vector<std::string>& args, const std::string& dir,
                                const char* s88 = nullptr) {
  return RunSkarmix(args, dir, RunOptions{s88});
}

}  // namespace skarmix::test
