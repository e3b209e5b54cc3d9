// Every way out of the program unwinds to main as this exception, which
// carries the exit code; main restores the terminal and returns the code.
#pragma once

namespace skarmix {

struct ProgramExit {
  int Code;
};

// Standard output refused a write; ERROR is the system's error number.
struct OutputFailed {
  int Error;
};

}  // namespace skarmix
