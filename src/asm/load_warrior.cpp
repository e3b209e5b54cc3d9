/*
 * Turns a command-line file argument into an installed warrior: the first candidate that opens is
 * assembled, its cells are appended to the arena's shared code buffer and its slot is filled. A
 * failed assembly is printed and ends in ProgramExit. Loads must run one after another, since each
 * takes its slot from WarriorCount and its code position from CodeCount.
 */
#include "asm/load_warrior.h"

#include <algorithm>
#include <string>

#include "asm/assemble.h"
#include "asm/fatal.h"
#include "asm/file_search.h"
#include "platform/exit.h"
#include "platform/files.h"

namespace skarmix {

namespace {

// Puts WARRIOR into WORLD's next slot, its code after the code there.
void Install(World& world, const AssembledWarrior& assembled) {
  Warrior& warrior = world.warriors[world.battle.WarriorCount];
  Arena& arena = world.arena;
  warrior.Name = assembled.Name;
  warrior.Author = assembled.Author;
  warrior.FileName = assembled.FileName;
  // Taken before CodeCount advances below: with 5 cells already in the buffer, a 3-cell warrior
  // gets CodeStart 5 and leaves CodeCount at 8.
  warrior.CodeStart = arena.CodeCount;
  warrior.Length = static_cast<uint16_t>(assembled.Code.size());
  warrior.StartOffset = assembled.StartOffset;
  std::copy(assembled.Code.begin(), assembled.Code.end(),
            arena.CodeBuffer.begin() + arena.CodeCount);
  arena.CodeCount = static_cast<uint16_t>(arena.CodeCount + warrior.Length);
}

void ListWarrior(Console& console, const AssembledWarrior& warrior) {
  console.Out(ListingText(warrior));
  console.PressAKey();
  console.Out("\n");
}

}  // namespace

std::string FindWarriorFile(const Settings& settings, Console& console,
                            const std::string& fileArg) {
  FileFinder finder;
  TextFile file;
  for (const std::string& name :
       WarriorCandidates(fileArg, settings.Directory, settings.Extension)) {
    std::optional<std::string> path = finder.Find(name);
    // A name that is found but can't be opened falls through to the next candidate.
    if (path && file.Open(*path)) return *path;
  }
  FatalError(console, "Can't find warrior associated with " + fileArg);
}

AssembledWarrior AssembleOrExit(Console& console, Assembler& as, TextFile& source,
                                const std::string& path) {
  try {
    AssembledWarrior warrior = Assemble(as, source, path);
    PrintWarnings(console, warrior.Warnings);
    return warrior;
  } catch (const AssemblyFailed& failed) {
    // The exception carries the warnings met before the error, so they still come out first.
    PrintWarnings(console, failed.Warnings);
    console.Err(failed.Error.Output);
    throw ProgramExit{1};
  }
}

void PrintWarnings(Console& console, const std::vector<AsmDiagnostic>& warnings) {
  for (const AsmDiagnostic& warning : warnings) {
    console.Err(warning.Output);
    console.PressAKey();
  }
}

void LoadWarrior(World& world, Console& console, Assembler& as, const std::string& fileArg) {
  if (world.battle.WarriorCount >= 2) FatalError(console, "Too many warriors at one time");
  const std::string path = FindWarriorFile(world.settings, console, fileArg);
  TextFile file;
  file.Open(path);
  // The slot is taken, as yet unnamed, before the code comes.
  Warrior& slot = world.warriors[world.battle.WarriorCount];
  slot.Name = slot.Author = "Unknown";
  slot.FileName = path;
  // Set before assembling, because EncodePass checks it before each cell it adds; this keeps
  // Install's copy inside CodeBuffer.
  as.CodeRoom = CodeBufferCells - world.arena.CodeCount;
  const AssembledWarrior warrior = AssembleOrExit(console, as, file, path);
  Install(world, warrior);
  if (world.settings.List) ListWarrior(console, warrior);
  // Raised last: Install picks its slot by this count, so an earlier increment would fill the
  // wrong one.
  ++world.battle.WarriorCount;
}

}  // namespace skarmix
