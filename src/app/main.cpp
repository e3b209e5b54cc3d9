#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/signals.h"
#include "platform/std_console.h"

namespace {

// The program file as the system knows it, for the name in the usage text.
std::string ProgramPath(const char* argv0) {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) return std::string(buffer, static_cast<size_t>(n));
  return argv0 ? argv0 : "skarmix";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const char* s88 = std::getenv("S88");
  int code = 0;
  int signal = 0;
  {
    skarmix::StdConsole console;
    code = skarmix::RunProgram(console, args, s88 ? s88 : "", ProgramPath(argv[0]));
    signal = console.OutputClosed() ? SIGPIPE : skarmix::PendingStopSignal();
  }
  // Once all is written and put back, the program ends as the signal it
  // held back would have ended it.
  if (signal) skarmix::EndBySignal(signal);
  return code;
}
