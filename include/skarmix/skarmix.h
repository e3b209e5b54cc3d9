// The Skarmix 88 library: assemble warriors, fight them, step a round.
// Thread-safe: calls from many threads at once each fight on their own.
// Nothing here prints, exits, waits for a key or touches signals.
#pragma once

#include "skarmix/battle.h"
#include "skarmix/match.h"
#include "skarmix/settings.h"
#include "skarmix/warrior.h"
