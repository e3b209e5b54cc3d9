#include "hill/hill_warrior.h"

#include <memory>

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

std::vector<HillWarrior> AssembleWarriors(const std::vector<std::string>& files,
                                          const Settings& settings, Console& console) {
  std::vector<HillWarrior> warriors;
  for (const std::string& file : files) {
    // A World and Assembler of its own, so that no warrior's assembly
    // depends on another's (the two-warrior program shares the expansion
    // limit between its two).
    auto world = std::make_unique<World>();
    world->settings = settings;
    world->settings.List = false;
    Assembler assembler(*world, console);
    // Named in capitals, as the two-warrior program takes its arguments,
    // so that a rounds log replays with the same files.
    std::string arg = file;
    UpperCase(arg);
    RefuseAmbiguous(arg, console);
    LoadWarrior(assembler, arg);
    const Warrior& loaded = world->warriors[0];
    HillWarrior warrior;
    warrior.File = loaded.FileName;
    warrior.Name = loaded.Name;
    warrior.Author = loaded.Author;
    warrior.StartOffset = loaded.StartOffset;
    warrior.Code.assign(world->arena.CodeBuffer.begin() + loaded.CodeStart,
                        world->arena.CodeBuffer.begin() + loaded.CodeStart + loaded.Length);
    warrior.Hash = CodeHash(warrior);
    warriors.push_back(std::move(warrior));
  }
  return warriors;
}

}  // namespace skarmix
