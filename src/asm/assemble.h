// The assembler's entry point: the lines of one warrior file in, the warrior
// or its diagnostics out. It finds no files and prints nothing.
#pragma once

#include <string>

#include "asm/assembled.h"
#include "asm/assembler.h"
#include "platform/files.h"

namespace skarmix {

// Reads SOURCE's lines, name and author and assembles them with AS's
// settings as the file FILENAME (the name diagnostics quote). Throws
// AssemblyFailed on the first error.
AssembledWarrior Assemble(Assembler& as, TextFile& source, const std::string& fileName);

// The two-warrior program's listing of WARRIOR: "Warrior NAME by AUTHOR" and
// its assembled lines, each ended.
std::string ListingText(const AssembledWarrior& warrior);

}  // namespace skarmix
