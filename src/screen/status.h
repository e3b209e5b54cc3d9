// The status window: title, warriors, the round's state and free memory.
#pragma once

#include <cstdint>

#include "engine/state.h"
#include "screen/text_screen.h"

namespace skarmix {

// Opens the window, waits for one key, closes it and returns the key's
// first code.
uint8_t ShowStatus(const World& world, TextScreen& screen);

}  // namespace skarmix
