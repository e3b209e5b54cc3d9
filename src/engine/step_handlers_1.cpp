// Warrior 2's handler sets of the bare step (see step.h's end).
#include "engine/step.h"

namespace skarmix::step_detail {
template const ChainHandler<NoHooks>* HandlersOf<1, true, 0, NoHooks>();
template const ChainHandler<NoHooks>* HandlersOf<1, true, BuiltInCoreSize, NoHooks>();
template const ChainHandler<NoHooks>* HandlersOf<1, false, 0, NoHooks>();
template const ChainHandler<NoHooks>* HandlersOf<1, false, BuiltInCoreSize, NoHooks>();
}  // namespace skarmix::step_detail
