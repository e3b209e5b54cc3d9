// The batches of full debugging that nothing can stop: their step
// handlers, made apart from the loop's own.
#include "engine/round_history.h"
#include "engine/step.h"
#include "screen/view_loop.h"

namespace skarmix {

unsigned QuietSteps(World& world, OwningMarks& marks, unsigned steps, bool& died) {
  BattleState& battle = world.battle;
  battle.BatchLeft = static_cast<uint16_t>(steps);
  died = RunBatch(world, marks);
  const unsigned ran = steps - battle.BatchLeft;
  world.history.Steps += ran;
  battle.BatchLeft = 0;
  battle.RemainingSteps -= static_cast<int32_t>(ran);
  return ran;
}

void StepBackOwning(World& world, uint32_t step, ScreenCell* map, int display,
                    ReplayCanvas* canvas) {
  OwningMarks marks(world, map, display);
  ReturnToStep(world, step, marks, canvas);
}

}  // namespace skarmix
