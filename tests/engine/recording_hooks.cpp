#include "recording_hooks.h"

namespace skarmix {
template bool ExecuteStep<test::RecordingHooks>(World&, test::RecordingHooks&);
template bool RunBatch<test::RecordingHooks>(World&, test::RecordingHooks&);
}  // namespace skarmix
