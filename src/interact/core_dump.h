// Writing a stretch of the core to a text file.
#pragma once

#include <cstdint>

#include "interact/session.h"

namespace skarmix {

// The dump dialog, opened with the stretch START..END (around the core).
void DumpCoreDialog(Session& session, uint16_t start, uint16_t end);

}  // namespace skarmix
