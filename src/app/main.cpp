#include <csignal>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/std_console.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = 0;
  int signal = 0;
  {
    skarmix::StdConsole console;
    code = skarmix::RunProgram(console, args, skarmix::EnvironmentValue("S88"),
                               skarmix::ProgramPath(argv[0]));
    signal = console.OutputClosed() ? SIGPIPE : skarmix::PendingStopSignal();
  }
  // Once all is written and put back, the program ends as the signal it
  // held back would have ended it.
  if (signal) skarmix::EndBySignal(signal);
  return code;
}
