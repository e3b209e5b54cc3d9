/*
 * Splits a run's pairs into those the store already holds and those to fight, fights the latter,
 * and merges both. PlanRun fills the plan, FightPlan may trim its held results as challengers give
 * up, and SliceResults then reads it, so they run in that order. A pair with no result, stopped or
 * given up, is simply skipped in the merge.
 */
#include "hill/run_plan.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "hill/challenge.h"

namespace skarmix {

namespace {

// The opponent of a challenge's pair, counted from 0, and its challenger.
int OpponentOf(const Pairing& pairing, int challengers) {
  // Challengers have the lowest indices: with 2 challengers, pair (1, 4) is challenger 1 against
  // opponent 2.
  return std::max(pairing.warrior1, pairing.warrior2) - challengers;
}
int ChallengerOf(const Pairing& pairing) {
  return std::min(pairing.warrior1, pairing.warrior2);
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
  // Pairs may have been fought in another order than the slice's (a
  // challenge that may give up fights opponent by opponent).
  std::map<std::pair<int, int>, const PairResult*> known;
  // The map points into both vectors, so neither may change before the results are copied out. A
  // pair found in both keeps its held result, as emplace does not overwrite.
  for (const std::vector<PairResult>* results : {&plan.held, &fought})
    for (const PairResult& result : *results)
      known.emplace(std::pair(result.pairing.warrior1, result.pairing.warrior2), &result);
  std::vector<PairResult> results;
  for (const Pairing& pairing : plan.slice) {
    auto it = known.find({pairing.warrior1, pairing.warrior2});
    if (it != known.end()) results.push_back(*it->second);
  }
  return results;
}

bool FightPlan(RunPlan& plan, const RunDescription& run, std::optional<double> giveUpBelow,
               const std::function<bool(const std::vector<Pairing>&)>& fight,
               const std::vector<PairResult>& fought) {
  if (!giveUpBelow) return fight(plan.toFight);
  const int challengers = run.challengers;
  const int opponents = static_cast<int>(run.warriors.size()) - challengers;
  std::vector<std::vector<OpponentRow>> rows(challengers);
  std::vector<bool> gaveUp(challengers, false);
  std::vector<PairResult> held;
  for (int o = 0; o < opponents; ++o) {
    auto inStep = [&](const Pairing& p) {
      return OpponentOf(p, challengers) == o && !gaveUp[ChallengerOf(p)];
    };
    std::vector<Pairing> step;
    std::ranges::copy_if(plan.toFight, std::back_inserter(step), inStep);
    // FIGHT must append to the vector FOUGHT refers to: what lies past this mark is this step's.
    const size_t before = fought.size();
    if (!fight(step)) {
      // Held results of this and later opponents are dropped on a stop.
      plan.held = std::move(held);
      return false;
    }
    std::vector<PairResult> results(fought.begin() + static_cast<long>(before), fought.end());
    for (const PairResult& pair : plan.held)
      if (inStep(pair.pairing)) {
        held.push_back(pair);
        results.push_back(pair);
      }
    for (const PairResult& pair : results) {
      const int c = ChallengerOf(pair.pairing);
      rows[c].push_back(RowOf(TallyOf(pair, c), run.values.Cycles));
    }
    // Judged only once the whole step is counted, since inStep reads gaveUp.
    for (int c = 0; c < challengers; ++c)
      if (!gaveUp[c] && GivesUp(rows[c], opponents, *giveUpBelow)) gaveUp[c] = true;
  }
  plan.held = std::move(held);
  return true;
}

}  // namespace skarmix
