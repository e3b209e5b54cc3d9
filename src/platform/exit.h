// Every way out of the program unwinds to main as this exception, which
// carries the exit code; main restores the terminal and returns the code.
#pragma once

#include <exception>

namespace skarmix {

struct ProgramExit : std::exception {
  explicit ProgramExit(int code) : Code(code) {}
  const char* what() const noexcept override { return "the program ends"; }
  int Code;
};

// Standard output refused a write; ERROR is the system's error number.
struct OutputFailed : std::exception {
  explicit OutputFailed(int error) : Error(error) {}
  const char* what() const noexcept override { return "standard output refused a write"; }
  int Error;
};

}  // namespace skarmix
