#include "hill/run_plan.h"

namespace skarmix {

namespace {

bool SamePairing(const Pairing& a, const Pairing& b) {
  return a.warrior1 == b.warrior1 && a.warrior2 == b.warrior2;
}

}  // namespace

RunPlan PlanRun(const std::vector<Pairing>& pairs, const Shard& shard, ResultStore* store,
                const std::vector<HillWarrior>& warriors) {
  RunPlan plan;
  for (size_t p = 0; p < pairs.size(); ++p) {
    if (!InShard(p, shard)) continue;
    plan.slice.push_back(pairs[p]);
    std::optional<PairResult> held = store ? store->Find(warriors, pairs[p]) : std::nullopt;
    if (held)
      plan.held.push_back(*held);
    else
      plan.toFight.push_back(pairs[p]);
  }
  return plan;
}

std::vector<PairResult> SliceResults(const RunPlan& plan, const std::vector<PairResult>& fought) {
  std::vector<PairResult> results;
  size_t held = 0, next = 0;
  for (const Pairing& pairing : plan.slice) {
    if (held < plan.held.size() && SamePairing(plan.held[held].pairing, pairing))
      results.push_back(plan.held[held++]);
    else if (next < fought.size() && SamePairing(fought[next].pairing, pairing))
      results.push_back(fought[next++]);
  }
  return results;
}

}  // namespace skarmix
