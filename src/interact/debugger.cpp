#include "interact/debugger.h"

namespace skarmix {

void RunDebugger(Session&) {}

}  // namespace skarmix
