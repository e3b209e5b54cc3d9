// Which pairs a run fights: its slice of the hill's pairs, less those the
// result store already holds.
#pragma once

#include <vector>

#include "hill/hill_warrior.h"
#include "hill/results.h"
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
// (the pairs of toFight that finished, in their order). A pair that did not
// finish is left out.
std::vector<PairResult> SliceResults(const RunPlan& plan, const std::vector<PairResult>& fought);

}  // namespace skarmix
