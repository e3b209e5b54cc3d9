// The control panel: view, debugging mode, response and the next round's
// placement; it can also end the round.
#pragma once

#include "interact/session.h"

namespace skarmix {

void ControlPanel(Session& session);

}  // namespace skarmix
