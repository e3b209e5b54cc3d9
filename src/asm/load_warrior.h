// The two-warrior program's loader: a warrior file named on the command line,
// found the DOS way, assembled, listed and put into the World's next slot.
#pragma once

#include <string>

#include "asm/assembler.h"
#include "engine/state.h"
#include "platform/console.h"
#include "platform/files.h"

namespace skarmix {

// Finds the file for FILEARG (a command-line argument folded to capitals),
// assembles it with AS (whose settings are WORLD's) into WORLD's code buffer
// after the code already there, lists it when List is on, and counts the
// warrior. Warnings are printed, each waiting for a key; an error is printed
// and ends the program (ProgramExit).
void LoadWarrior(World& world, Console& console, Assembler& as, const std::string& fileArg);

// The path of the first file the DOS way finds for FILEARG (SETTINGS'
// Directory and Extension lists, names matched in any case) that can be
// opened; ends the program with "Can't find warrior associated with" when
// there is none.
std::string FindWarriorFile(const Settings& settings, Console& console, const std::string& fileArg);

// Assembles SOURCE with AS as the file PATH, as both programs do: warnings
// are printed, each waiting for a key; an error is printed after them and
// ends the program (ProgramExit).
AssembledWarrior AssembleOrExit(Console& console, Assembler& as, TextFile& source,
                                const std::string& path);

// Prints WARNINGS as the program does: each then waits for a key.
void PrintWarnings(Console& console, const std::vector<AsmDiagnostic>& warnings);

}  // namespace skarmix
