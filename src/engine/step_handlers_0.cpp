// Warrior 1's handler sets of the bare step (see step.h's end).
#include "engine/step.h"

namespace skarmix::step_detail {
template const ChainHandler<NoHooks>* HandlersOf<0, true, 0, NoHooks>();
template const ChainHandler<NoHooks>* HandlersOf<0, true, BuiltInCoreSize, NoHooks>();
template const ChainHandler<NoHooks>* HandlersOf<0, false, 0, NoHooks>();
template const ChainHandler<NoHooks>* HandlersOf<0, false, BuiltInCoreSize, NoHooks>();
}  // namespace skarmix::step_detail
