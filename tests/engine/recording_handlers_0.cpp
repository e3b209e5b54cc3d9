// Warrior 1's handler sets with the recording hooks.
#include "recording_hooks.h"

namespace skarmix::step_detail {
template const ChainHandler<test::RecordingHooks>* HandlersOf<0, true, 0, test::RecordingHooks>();
template const ChainHandler<test::RecordingHooks>* HandlersOf<0, false, 0, test::RecordingHooks>();
}  // namespace skarmix::step_detail
