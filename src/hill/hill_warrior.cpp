#include "hill/hill_warrior.h"

#include "asm/assemble.h"
#include "asm/load_warrior.h"
#include "asm/text.h"
#include "hill/round_draw.h"
#include "platform/exit.h"
#include "platform/files.h"

namespace skarmix {

namespace {

// A name in capitals that several files match ignoring case (IMP.RED beside
// imp.red) would be "not found"; the user is told which files clash.
void RefuseAmbiguous(const std::string& name, Console& console) {
  const std::vector<std::string> matches = FileFinder().MatchAll(name);
  if (matches.size() < 2) return;
  std::string files;
  for (size_t i = 0; i < matches.size(); ++i)
    files += (i == 0 ? "" : i + 1 == matches.size() ? " and " : ", ") + matches[i];
  console.Err("\nFiles " + files + " all match " + name +
              ", as names are taken ignoring case: rename all but one.\nStop.\n");
  throw ProgramExit{1};
}

}  // namespace

HillWarrior HillWarriorOf(const AssembledWarrior& assembled) {
  HillWarrior warrior;
  warrior.File = assembled.FileName;
  warrior.Name = assembled.Name;
  warrior.Author = assembled.Author;
  warrior.Code = assembled.Code;
  warrior.StartOffset = assembled.StartOffset;
  warrior.Hash = CodeHash(warrior);
  return warrior;
}

std::vector<HillWarrior> AssembleWarriors(const std::vector<std::string>& files,
                                          const Settings& settings, Console& console) {
  std::vector<HillWarrior> warriors;
  for (const std::string& file : files) {
    // Named in capitals, as the two-warrior program takes its arguments,
    // so that a rounds log replays with the same files.
    std::string arg = file;
    UpperCase(arg);
    RefuseAmbiguous(arg, console);
    const std::string path = FindWarriorFile(settings, console, arg);
    TextFile source;
    source.Open(path);
    // An assembler of its own, as the library's warriors have, so that no
    // warrior's assembly depends on another's (the two-warrior program
    // shares the expansion limit between its two).
    Assembler assembler(settings);
    warriors.push_back(HillWarriorOf(AssembleOrExit(console, assembler, source, path)));
  }
  return warriors;
}

}  // namespace skarmix
