// The warriors of a round robin: each assembled once, on its own, and kept
// as its code, ready to be put into any pair.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Assembles each file with SETTINGS, as the two-warrior program would as its
// first warrior, with the listing off. Diagnostics and warnings go to the
// console's standard error; an error ends the run (ProgramExit) before any
// battle.
std::vector<HillWarrior> AssembleWarriors(const std::vector<std::string>& files,
                                          const Settings& settings, Console& console);

}  // namespace skarmix
