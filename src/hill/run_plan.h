// Which pairs a run fights: its slice of the hill's pairs, less those the
// result store already holds.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "hill/hill_warrior.h"
#include "hill/results.h"
#include "hill/results_file.h"
#include "hill/shard.h"
#include "hill/store.h"

namespace skarmix {

struct RunPlan {
  std::vector<Pairing> slice;    // the pairs of this run's shard, in the hill's order
  std::vector<PairResult> held;  // the results the store holds for some of them, in that order
  std::vector<Pairing> toFight;  // the others, in that order
};

// Plans the pairs PAIRS of WARRIORS for SHARD; STORE may be null.
RunPlan PlanRun(const std::vector<Pairing>& pairs, const Shard& shard, ResultStore* store,
                const std::vector<HillWarrior>& warriors);

// The results of the plan's slice in its order: those held and those FOUGHT
// (the pairs of toFight that finished, in any order). A pair that did not
// finish is left out.
std::vector<PairResult> SliceResults(const RunPlan& plan, const std::vector<PairResult>& fought);

// Fights the pairs of PLAN with FIGHT, which fights some pairs and returns
// false when a stop signal cut them short; FOUGHT is where the finished
// pairs gather. Challengers that may give up fight opponent by opponent, in
// the order named, and one stops as soon as its total cannot reach
// GIVE_UP_BELOW any more; its later pairs, even those the store holds, are
// left out of PLAN. Returns false when stopped.
bool FightPlan(RunPlan& plan, const RunDescription& run, std::optional<double> giveUpBelow,
               const std::function<bool(const std::vector<Pairing>&)>& fight,
               const std::vector<PairResult>& fought);

}  // namespace skarmix
