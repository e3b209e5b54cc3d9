// The whole state of one run of the program, and the program entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "asm/assembler.h"
#include "engine/state.h"
#include "platform/console.h"

namespace skarmix {

struct Program {
  explicit Program(Console& c) : console(c), assembler(world.settings) {}

  World world;
  Console& console;
  Assembler assembler;
};

// Runs the program on ARGS (without the program name) and returns its exit
// code. S88 is the environment variable's value, "" when unset; PROGRAMPATH
// names the program file for the usage text.
int RunProgram(Console& console, const std::vector<std::string>& args, const std::string& s88,
               const std::string& programPath);

}  // namespace skarmix
