#include <csignal>
#include <string>
#include <vector>

#include "hill/hill_console.h"
#include "hill/hill_program.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = 0;
  int signal = 0;
  {
    skarmix::HillConsole console;
    code = skarmix::RunHill(console, args, "skarmix-hill");
    signal = console.OutputClosed() ? SIGPIPE : skarmix::PendingStopSignal();
  }
  // The standings are written; the program now ends as the signal it held
  // back would have ended it.
  if (signal) skarmix::EndBySignal(signal);
  return code;
}
