// What the two loops of the battle view share. Each loop's hooks make a
// large set of step handlers, so each set is compiled in a file of its own:
// the build runs them side by side.
#pragma once

#include <cstdint>

#include "engine/round_history.h"
#include "engine/state.h"
#include "screen/battle_view.h"
#include "screen/text_screen.h"

namespace skarmix {

// The marks and what every step of full debugging keeps besides: the
// ownership of a cell that a MOV copied whole.
class OwningMarks {
 public:
  OwningMarks(World& world, ScreenCell* map, int display)
      : flags_(world.arena.CellFlags.data()), marks_(world, map, display) {}

  void BeforeCoreWrite(int, uint16_t, uint16_t) {}
  void AfterCoreWrite(int w, uint16_t address, WriteMark mark) {
    marks_.AfterCoreWrite(w, address, mark);
  }
  void AfterCellCopy(int w, uint16_t address) {
    flags_[address] =
        static_cast<uint8_t>((flags_[address] & (BreakFlag | WatchFlag)) | OwnerMarks[w]);
  }
  void AfterInstruction(int w, uint16_t pc, bool died) { marks_.AfterInstruction(w, pc, died); }

 private:
  uint8_t* flags_;
  MapMarks marks_;
};

// What both loops do first; returns the text attribute to put back.
uint8_t StartViewRound(World& world, TextScreen& screen);

// Steps that nothing can stop (no trace, no break or watch point, no key)
// up to STEPS, as one batch; returns the steps run. BatchLeft is 0 again
// before anyone can look.
unsigned QuietSteps(World& world, OwningMarks& marks, unsigned steps, bool& died);

// Takes a round of full debugging back to STEP, as StepBackTo does.
void StepBackOwning(World& world, uint32_t step, ScreenCell* map, int display,
                    ReplayCanvas* canvas);

}  // namespace skarmix
