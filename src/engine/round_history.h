// Going back in a round. A round is deterministic from its start, so any
// earlier moment of it is found again by running from the start to that
// step with the hooks its run loop used, and by applying, at the step where
// each happened, what the user changed in the battle meanwhile: instructions
// typed into the core and clears of the battle view. The start is kept when
// the run loop begins. Such a re-run keeps snapshots at the multiples of
// SnapshotSteps among the last SnapshotsBehind before the step it goes to,
// so that going back again near there runs at most SnapshotSteps steps.
// Only those few: a snapshot in fresh memory costs as much as some 100,000
// steps.
//
// Memory: a snapshot holds the core, both queues up to entry MaxProc, the
// owners (full debugging) and what the hooks drew (the map), at most
// 8 x 10000 + 2 x 4 x 10001 + 10000 + 2 x 80 x 50 bytes, about 178 kB. A
// round of at most 1,000,000 cycles (2,000,000 steps) keeps at most
// 2,000,000 / SnapshotSteps = 61 of them besides its start: 11 MB.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/state.h"
#include "engine/step.h"

namespace skarmix {

inline constexpr uint32_t SnapshotSteps = 1u << 15;  // fits one batch (BatchLeft is 16 bits)
inline constexpr uint32_t SnapshotsBehind = 4;

// What the replay's hooks draw on (the battle view's map), saved with each
// snapshot as bytes the engine does not read.
class ReplayCanvas {
 public:
  virtual ~ReplayCanvas() = default;
  virtual void Save(std::vector<uint8_t>& bytes) const = 0;
  virtual void Restore(const std::vector<uint8_t>& bytes) = 0;
  virtual void Clear() = 0;
};

// At the start of a round's run loop, with its budget set and its view
// cleared (CANVAS, or null without a view).
void StartHistory(World& world, const ReplayCanvas* canvas);
// The user typed the cell now at ADDRESS into the core.
void RecordCoreEntry(World& world, uint16_t address);
// The user cleared the battle view.
void RecordViewClear(World& world);

namespace history_detail {

// Forgets what the user did after STEP and the snapshots that followed it.
void ForgetAfter(RoundHistory& history, uint32_t step);
// The latest snapshot at or before STEP, put back into the world.
const RoundSnapshot& RestoreBefore(World& world, uint32_t step, ReplayCanvas* canvas);
void Apply(World& world, const RoundEvent& event, ReplayCanvas* canvas);
void TakeSnapshot(const World& world, const ReplayCanvas* canvas, uint32_t step,
                  RoundSnapshot& snapshot);
// A new snapshot for STEP, in its place among the others.
RoundSnapshot& NewSnapshot(RoundHistory& history, uint32_t step);
// The user ended the round before its budget was spent.
bool EndedByUser(const World& world);
// The budget left after STEP steps, all of it in RemainingSteps; none when
// the user has ended the round.
void SetBudget(World& world, uint32_t step, bool ended);

}  // namespace history_detail

// Takes the round back to where it stood after STEP steps (no further than
// its start, nor forward), running the steps again with HOOKS, which draw
// on CANVAS (null without a view). What the user typed or cleared after STEP
// is forgotten; break and watch points stay.
template <class Hooks>
void ReturnToStep(World& world, uint32_t step, Hooks& hooks, ReplayCanvas* canvas) {
  using namespace history_detail;
  RoundHistory& history = world.history;
  if (history.Snapshots.empty()) return;  // no round has started
  const bool ended = EndedByUser(world);
  step = std::min(step, history.Steps);
  ForgetAfter(history, step);
  uint32_t at = RestoreBefore(world, step, canvas).Step;
  auto event = std::lower_bound(history.Events.begin(), history.Events.end(), at,
                                [](const RoundEvent& e, uint32_t s) { return e.Step < s; });
  for (;;) {
    for (; event != history.Events.end() && event->Step == at; ++event)
      Apply(world, *event, canvas);
    if (at == step) break;
    uint32_t stop = std::min(step, (at / SnapshotSteps + 1) * SnapshotSteps);
    if (event != history.Events.end()) stop = std::min(stop, event->Step);
    world.battle.BatchLeft = static_cast<uint16_t>(stop - at);
    RunBatch(world, hooks);
    at = stop - world.battle.BatchLeft;
    if (at % SnapshotSteps == 0 && step - at < SnapshotsBehind * SnapshotSteps)
      TakeSnapshot(world, canvas, at, NewSnapshot(history, at));
  }
  SetBudget(world, at, ended);
  world.battle.Decided = false;  // the round's end is never behind it
  history.Steps = at;
  ++history.Rewinds;
}

}  // namespace skarmix
