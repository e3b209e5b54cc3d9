// A whole battle of one or two short rounds on the battle screen of a fake
// terminal: the settings, two small warriors and the keys the user types
// all come from the input, so the hot keys, the picker, the control panel
// and the debugger with its dialogs are driven as a user drives them. Any
// input must end in a finished battle or the program's end by Esc, with no
// window left open: never a crash or a hang.
#include <stdlib.h>

#include <cstdint>
#include <memory>

#include "engine/driver.h"
#include "engine/random.h"
#include "fuzz_support.h"
#include "interact/screen_ui.h"
#include "platform/exit.h"
#include "support/capture_console.h"

namespace {

using namespace skarmix;

// A cell as a load or the debugger's entry could leave it: the modes each
// instruction refuses are replaced by one it takes.
CoreCell LegalCell(uint8_t op, uint16_t a, uint16_t b, int coreSize) {
  const unsigned code = (op >> 4) % (SPL + 1);
  unsigned aMode = AMode(op), bMode = BMode(op);
  if (code == DAT) {
    if (aMode != Immediate && aMode != Predecrement) aMode = Immediate;
    if (bMode != Immediate && bMode != Predecrement) bMode = Immediate;
  } else if (code <= SLT) {
    if (bMode == Immediate) bMode = Direct;
  } else if (aMode == Immediate) {
    aMode = Direct;
  }
  return {PackOp(code, aMode, bMode), static_cast<uint16_t>(a % coreSize),
          static_cast<uint16_t>(b % coreSize)};
}

// Up to eight cells of warrior W from the input, placed after those of the
// warrior before it in the code buffer.
void LoadWarrior(World& world, int w, fuzz::Bytes& input) {
  Warrior& warrior = world.warriors[w];
  warrior.Name = w == 0 ? "Alpha" : "Beta";
  warrior.Author = "Fuzz";
  warrior.Style = DefaultStyle(w + 1);
  warrior.Length = static_cast<uint16_t>(1 + input.Byte() % 8);
  warrior.StartOffset = static_cast<uint16_t>(input.Byte() % warrior.Length);
  warrior.CodeStart = w == 0 ? 0 : world.warriors[0].Length;
  for (int i = 0; i < warrior.Length; ++i) {
    const uint8_t op = input.Byte();
    const uint16_t a = input.Word();
    world.arena.CodeBuffer[warrior.CodeStart + i] =
        LegalCell(op, a, input.Word(), world.settings.CoreSize());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchFolder::Enter();
  fuzz::Bytes input(data, size);
  auto world = std::make_unique<World>();
  Settings& settings = world->settings;
  const uint8_t flags = input.Byte();
  settings.Display = flags & 1 ? 50 : 25;
  settings.View = flags & 2;
  settings.Debug = flags & 4;
  settings.DebugOnStart = flags & 8;
  settings.Rounds = flags >> 4 & 1;
  settings.Turn = flags >> 5 & 1;
  // A small core and a short budget, so that each input runs fast.
  settings.MaxAddress = static_cast<int16_t>(input.Word() % 1024);
  settings.Cycles = 1 + 2 * input.Byte();
  settings.Response = static_cast<uint16_t>(1 + input.Byte() % 64);
  settings.MaxProc = static_cast<int16_t>(1 + input.Byte() % 64);
  const uint8_t seed = input.Byte();
  LoadWarrior(*world, 0, input);
  LoadWarrior(*world, 1, input);
  world->battle.WarriorCount = 2;
  world->arena.CellFlags.assign(MaxCoreCells, 0);

  test::FakeTerminal terminal;
  terminal.rows = settings.Display;
  fuzz::TypeKeys(terminal, input.Rest());
  test::CaptureConsole console;
  console.device = &terminal;
  {
    ScreenUi ui(*world, console);
    ui.InitScreen();
    Random random(seed);
    try {
      RunBattle(*world, ui, random);
    } catch (const ProgramExit&) {
      // Esc or Ctrl-C among the hot keys: the program's normal end.
    }
    if (ui.screen().WindowDepth() != 0) abort();
  }
  fuzz::ScratchFolder::Clear();
  return 0;
}
