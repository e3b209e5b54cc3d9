#include "screen/finish.h"

#include <string>

#include "platform/exit.h"

namespace skarmix {

void FinishProgram(const World& world, TextScreen& screen, Transcript& transcript,
                   uint8_t exitCode) {
  // Leaving the battle screen restores the terminal's screen, modes and
  // cursor, and lets out what the battle wrote to a terminal meanwhile.
  screen.device().Stop();
  transcript.ClearScreen();
  if (world.settings.Rounds > 0) {
    transcript.LineBreak();
    for (int i = 0; i < world.battle.WarriorCount; ++i) {
      const Warrior& w = world.warriors[i];
      transcript.Write(w.Name + " by " + w.Author + ": W:" + std::to_string(w.Wins) +
                       "/L:" + std::to_string(w.Losses) + "/T:" + std::to_string(w.Ties) +
                       ", Score: " + std::to_string(3 * w.Wins + w.Ties));
      transcript.LineBreak();
    }
  }
  transcript.LineBreak();
  const char* message = exitCode == ExitHalted           ? "Program halted"
                        : exitCode == ExitNoWindowMemory ? "Insufficient memory to create a window"
                                                         : nullptr;
  if (message) {
    transcript.Write(message);
    transcript.LineBreak();
    transcript.LineBreak();
  }
  throw ProgramExit{exitCode};
}

}  // namespace skarmix
