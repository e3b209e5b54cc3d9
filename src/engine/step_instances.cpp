/*
 * Holds the explicit instantiations of ExecuteStep and RunBatch for NoHooks.
 */
#include "engine/step.h"

namespace skarmix {
template bool ExecuteStep<NoHooks>(World&, NoHooks&);
template bool RunBatch<NoHooks>(World&, NoHooks&);
}  // namespace skarmix
