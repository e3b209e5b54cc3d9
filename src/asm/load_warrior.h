// The assembler's entry point: one warrior file from the command line.
#pragma once

#include <string>

#include "asm/assembler.h"

namespace skarmix {

// Finds the file for FILEARG (a command-line argument folded to capitals),
// reads its lines, name and author, assembles it into the code buffer after
// the code already there, lists it when List is on, and counts the warrior.
// Any error ends the program with a diagnostic.
void LoadWarrior(Assembler& as, const std::string& fileArg);

}  // namespace skarmix
