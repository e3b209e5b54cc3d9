#include "app/program.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/usage.h"
#include "engine/driver.h"
#include "engine/random.h"
#include "interact/screen_ui.h"
#include "platform/exit.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "screen/finish.h"

namespace skarmix {

namespace {

void FightBattle(Program& program) {
  World& world = program.world;
  CatchStopSignals();
  ScreenUi ui(world, program.console);
  ui.InitScreen();
  Random random(SeedFromTimeOfDay());
  world.arena.CellFlags.assign(MaxCoreCells, 0);
  try {
    RunBattle(world, ui, random);
  } catch (const NoWindowMemory&) {
    FinishProgram(world, ui.screen(), ui.transcript(), ExitNoWindowMemory);
  } catch (const StopRequested&) {
    // A stop signal ends the battle as Esc does; main then ends the
    // program by that signal.
    FinishProgram(world, ui.screen(), ui.transcript(), ExitHalted);
  }
  FinishProgram(world, ui.screen(), ui.transcript(), ExitNormal);
}

}  // namespace

int RunProgram(Console& console, const std::vector<std::string>& args, const std::string& s88,
               const std::string& programPath) {
  // The core alone is too large to sit on the stack comfortably.
  auto program = std::make_unique<Program>(console);
  World& world = program->world;
  // What standard output carries at each stage, for the message should a
  // write fail.
  const char* writing = "the listing";
  try {
    world.warriors[0].Style = DefaultStyle(1);
    world.warriors[1].Style = DefaultStyle(2);
    ReadOptions(*program, args, s88);
    switch (world.battle.WarriorCount) {
      case 0:
        writing = "the usage text";
        console.Out(UsageText(ProgramName(programPath)));
        return 0;
      case 1: return 0;
      default: writing = "the battle transcript"; FightBattle(*program);
    }
  } catch (const ProgramExit& exit) {
    return exit.Code;
  } catch (const OutputFailed& failed) {
    // A reader that went away would read no message either.
    if (failed.Error != EPIPE)
      console.Err(std::string("Can't write ") + writing +
                  " to standard output: " + std::strerror(failed.Error) + "\n");
    return 1;
  }
  return 0;
}

}  // namespace skarmix
