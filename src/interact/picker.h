// Pointing at a place on the battle view.
#pragma once

#include <cstdint>

#include "interact/session.h"

namespace skarmix {

// Shows the screen saved by the full-screen window at INDEX of the window
// stack and lets the user move a block cursor over it. True when a position
// was accepted with Enter; the position stays in PickerColumn and PickerRow.
bool PickScreenPosition(Session& session, int index);

// The core address that the picker's position stands for.
uint16_t PickedAddress(const World& world, int display);

}  // namespace skarmix
