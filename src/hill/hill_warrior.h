// The warriors of a round robin: each assembled once, on its own, and kept
// as its code, ready to be put into any pair.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "asm/assembled.h"
#include "engine/state.h"
#include "platform/console.h"

namespace skarmix {

struct HillWarrior {
  std::string File;  // the path as opened on disk
  std::string Name;
  std::string Author;
  std::vector<CoreCell> Code;
  uint16_t StartOffset = 0;
  // CodeHash of the code and start: what makes two warriors the same.
  uint64_t Hash = 0;
};

// The round robin's form of an assembled warrior; the library's warriors
// hold the same.
HillWarrior HillWarriorOf(const AssembledWarrior& assembled);

// Finds each file the DOS way and assembles it with SETTINGS, as the
// library's warriors are assembled. Diagnostics and warnings go to the
// console's standard error; an error ends the run (ProgramExit) before any
// battle.
std::vector<HillWarrior> AssembleWarriors(const std::vector<std::string>& files,
                                          const Settings& settings, Console& console);

}  // namespace skarmix
