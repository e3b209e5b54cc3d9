// The debugger: both warriors side by side in memory or process viewers,
// break and watch points, traces, markers, the evaluator, instruction entry
// and the core dump.
#pragma once

#include <string_view>

#include "interact/session.h"

namespace skarmix {

// Opens the debugger for the reason the entry state of world.debugger gives,
// runs its keys until the user leaves, and puts the screen back.
void RunDebugger(Session& session);

void ShowNotAvailable(TextScreen& screen, std::string_view topic);

}  // namespace skarmix
