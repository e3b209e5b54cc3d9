/*
 * Keeps the records that let a round go back: snapshots and user changes, both in step order.
 * StartHistory empties them and stores the snapshot at step 0, on which RestoreBefore depends; the
 * Record functions then log changes under the current step count. To go back, later records are
 * forgotten, the nearest snapshot is loaded, and logged events are applied again as their steps
 * come round.
 */
#include "engine/round_history.h"

namespace skarmix {

namespace history_detail {

namespace {

// Only the full-debugging view loop changes owners during a round.
bool KeepsOwners(const World& world) {
  return world.battle.ViewActive && !world.battle.SpeedMode;
}

// The first snapshot after STEP.
std::vector<RoundSnapshot>::iterator SnapshotAfter(std::vector<RoundSnapshot>& snapshots,
                                                   uint32_t step) {
  // The snapshots must be sorted by step. One at STEP itself is not after it: with 0, 32768 and
  // 65536, step 32768 finds 65536.
  return std::upper_bound(
      snapshots.begin(), snapshots.end(), step,
      [](uint32_t s, const RoundSnapshot& snapshot) { return s < snapshot.Step; });
}

// A new event at STEP changes every state after it.
void ForgetSnapshotsAfter(RoundHistory& history, uint32_t step) {
  // A snapshot at STEP itself stays, since it holds the state before that step's events, which are
  // applied again on top.
  history.Snapshots.erase(SnapshotAfter(history.Snapshots, step), history.Snapshots.end());
}

}  // namespace

void TakeSnapshot(const World& world, const ReplayCanvas* canvas, uint32_t step,
                  RoundSnapshot& snapshot) {
  const int coreSize = world.settings.CoreSize();
  const int entries = world.settings.MaxProc + 1;
  snapshot.Step = step;
  snapshot.Core.assign(world.arena.Core.begin(), world.arena.Core.begin() + coreSize);
  for (int w = 0; w < 2; ++w) {
    const Warrior& warrior = world.warriors[w];
    snapshot.Queues[w].assign(warrior.Queue.begin(), warrior.Queue.begin() + entries);
    snapshot.Current[w] = warrior.Current;
    snapshot.FreeHead[w] = warrior.FreeHead;
    snapshot.Previous[w] = world.battle.Previous[w];
  }
  snapshot.ActiveWarrior = world.battle.ActiveWarrior;
  // Left empty without full debugging, so that RestoreBefore then touches no flags.
  snapshot.Owners.clear();
  if (KeepsOwners(world)) {
    const auto flags = world.arena.CellFlags.begin();
    snapshot.Owners.resize(coreSize);
    std::transform(flags, flags + coreSize, snapshot.Owners.begin(),
                   [](uint8_t f) { return static_cast<uint8_t>(f & OwnerMask); });
  }
  snapshot.View.clear();
  if (canvas) canvas->Save(snapshot.View);
}

void ForgetAfter(RoundHistory& history, uint32_t step) {
  auto later = std::upper_bound(history.Events.begin(), history.Events.end(), step,
                                [](uint32_t s, const RoundEvent& e) { return s < e.Step; });
  if (later == history.Events.end()) return;
  // Cuts from the first forgotten event, not from STEP: going back to 50 with that event at 40000
  // keeps a snapshot at 32768 and drops one at 65536.
  ForgetSnapshotsAfter(history, later->Step);
  history.Events.erase(later, history.Events.end());
}

RoundSnapshot& NewSnapshot(RoundHistory& history, uint32_t step) {
  // The reference holds only until the next snapshot is added or erased.
  return *history.Snapshots.emplace(SnapshotAfter(history.Snapshots, step));
}

const RoundSnapshot& RestoreBefore(World& world, uint32_t step, ReplayCanvas* canvas) {
  // The snapshot at step 0 is never after STEP, so std::prev has an element to reach.
  const RoundSnapshot& snapshot = *std::prev(SnapshotAfter(world.history.Snapshots, step));
  std::copy(snapshot.Core.begin(), snapshot.Core.end(), world.arena.Core.begin());
  for (int w = 0; w < 2; ++w) {
    Warrior& warrior = world.warriors[w];
    std::copy(snapshot.Queues[w].begin(), snapshot.Queues[w].end(), warrior.Queue.begin());
    warrior.Current = snapshot.Current[w];
    warrior.FreeHead = snapshot.FreeHead[w];
    world.battle.Previous[w] = snapshot.Previous[w];
  }
  world.battle.ActiveWarrior = snapshot.ActiveWarrior;
  // The user's break and watch points stay.
  for (size_t a = 0; a < snapshot.Owners.size(); ++a) {
    uint8_t& flags = world.arena.CellFlags[a];
    // Flags 5 (break point, owner 4) with a saved owner of 8 become 9.
    flags = static_cast<uint8_t>((flags & ~OwnerMask) | snapshot.Owners[a]);
  }
  if (canvas) canvas->Restore(snapshot.View);
  return snapshot;
}

void Apply(World& world, const RoundEvent& event, ReplayCanvas* canvas) {
  if (!event.ClearsView)
    world.arena.Core[event.Address] = event.Cell;
  else if (canvas)
    canvas->Clear();
}

bool EndedByUser(const World& world) {
  const BattleState& battle = world.battle;
  // Steps waiting in BatchLeft still count as budget. With a StartBudget of 160000, nothing left
  // after 500 steps means the user ended it; after 160000 it was spent.
  return battle.RemainingSteps + battle.BatchLeft == 0 &&
         world.history.Steps < static_cast<uint32_t>(world.history.StartBudget);
}

void SetBudget(World& world, uint32_t step, bool ended) {
  world.battle.BatchLeft = 0;
  world.battle.RemainingSteps = ended ? 0 : world.history.StartBudget - static_cast<int32_t>(step);
}

}  // namespace history_detail

void StartHistory(World& world, const ReplayCanvas* canvas) {
  RoundHistory& history = world.history;
  history.Steps = 0;
  history.StartBudget = world.battle.RemainingSteps;
  history.Events.clear();
  // The start's buffers are reused from round to round.
  history.Snapshots.resize(1);
  history_detail::TakeSnapshot(world, canvas, 0, history.Snapshots[0]);
}

void RecordCoreEntry(World& world, uint16_t address) {
  RoundHistory& history = world.history;
  history_detail::ForgetSnapshotsAfter(history, history.Steps);
  // The cell is read back from the core, so the entry must already be there.
  history.Events.push_back({history.Steps, false, address, world.arena.Core[address]});
}

void RecordViewClear(World& world) {
  RoundHistory& history = world.history;
  history_detail::ForgetSnapshotsAfter(history, history.Steps);
  history.Events.push_back({history.Steps, true, 0, {}});
}

}  // namespace skarmix
