// The end of a battle: the final scores and the reason for an early end.
#pragma once

#include <cstdint>

#include "engine/state.h"
#include "screen/text_screen.h"
#include "screen/transcript.h"

namespace skarmix {

inline constexpr uint8_t ExitNormal = 0;
inline constexpr uint8_t ExitHalted = 1;
inline constexpr uint8_t ExitNoWindowMemory = 2;

// Gives the terminal back as it was, writes the scores of a battle of
// several rounds and the end message of EXITCODE, then ends the program
// with that code.
[[noreturn]] void FinishProgram(const World& world, TextScreen& screen, Transcript& transcript,
                                uint8_t exitCode);

}  // namespace skarmix
