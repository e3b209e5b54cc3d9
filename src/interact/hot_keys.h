// The keys that act on a running round.
#pragma once

#include "interact/session.h"

namespace skarmix {

// Reads one key (both codes of an extended key) and performs its action.
void HandleHotKey(Session& session);

// The key that cut a round's result short: Esc and Ctrl-C end the battle as
// they do during a round, any other key is dropped.
void HandleKeyAfterRound(Session& session);

// What every next-round key does: the run loop ends the round at its next
// test of the budget, and the round counts as a tie.
void EndRound(World& world);

}  // namespace skarmix
