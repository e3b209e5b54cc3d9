// Arbitrary bytes as two warrior sources and a core size: both are
// assembled and, when both load, fight a short battle. Any input must end in
// a load, a diagnostic or a result: never a crash.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "asm/assembler.h"
#include "asm/load_warrior.h"
#include "engine/driver.h"
#include "engine/state.h"
#include "fuzz_support.h"
#include "platform/exit.h"
#include "support/null_console.h"
#include "support/quiet_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace skarmix;
  if (size < 3) return 0;
  fuzz::ScratchFolder::Enter();
  auto world = std::make_unique<World>();
  world->settings.MaxAddress = static_cast<int16_t>((data[0] << 8 | data[1]) % 10000);
  world->settings.MaxProc = static_cast<int16_t>(1 + data[2] % 64);
  world->settings.MaxInstr = 240;
  world->settings.List = true;
  world->settings.Cycles = 300;
  std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  size_t split = text.find('\0');
  std::string sources[2] = {text.substr(0, split),
                            split == std::string::npos ? "MOV 0, 1" : text.substr(split + 1)};
  test::NullConsole console;
  Assembler as(world->settings);
  try {
    for (int i = 0; i < 2; ++i) {
      const std::string path = "./W" + std::to_string(i) + ".RED";
      std::ofstream(path, std::ios::binary) << sources[i];
      LoadWarrior(*world, console, as, path);
    }
    world->arena.CellFlags.assign(MaxCoreCells, 0);
    skarmix::test::QuietUi ui;
    Random random(size);
    RunBattle(*world, ui, random);
  } catch (const ProgramExit&) {
  }
  return 0;
}
