// What the assembler gives back: a warrior's code, or the diagnostics that
// stopped it, as values. Printing them is the programs' business.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/cell.h"

namespace skarmix {

// LINE counts from 1 (0: the file as a whole); MESSAGE is the text alone;
// OUTPUT is all the two-warrior program writes to standard error for it.
struct AsmDiagnostic {
  int Line = 0;
  std::string Message;
  bool Error = false;
  std::string Output;
};

struct AssembledWarrior {
  std::string Name = "Unknown";
  std::string Author = "Unknown";
  std::string FileName;
  std::vector<CoreCell> Code;
  uint16_t StartOffset = 0;
  // The assembled lines as the listing shows them, after its header.
  std::vector<std::string> Lines;
  std::vector<AsmDiagnostic> Warnings;  // in the order met
};

// The error that stopped an assembly, and the warnings met before it.
class AssemblyFailed : public std::runtime_error {
 public:
  AssemblyFailed(AsmDiagnostic error, std::vector<AsmDiagnostic> warnings)
      : std::runtime_error(error.Output), Error(std::move(error)), Warnings(std::move(warnings)) {}
  AsmDiagnostic Error;
  std::vector<AsmDiagnostic> Warnings;
};

}  // namespace skarmix
