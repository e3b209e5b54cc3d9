#include "hill/hill_warrior.h"

#include "asm/assemble.h"
#include "asm/load_warrior.h"
#include "asm/text.h"
#include "hill/round_draw.h"

namespace skarmix {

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
