// The keys that act on a running round.
#pragma once

#include "interact/session.h"

namespace skarmix {

// Reads one key (both codes of an extended key) and performs its action.
void HandleHotKey(Session& session);

}  // namespace skarmix
