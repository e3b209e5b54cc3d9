// Fights single rounds of a round robin in a World of its own: one per
// thread, never shared.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/state.h"
#include "hill/hill_warrior.h"
#include "hill/results.h"

namespace skarmix {

class RoundFighter {
 public:
  // SETTINGS as the warriors were assembled with; Rounds is not looked at.
  explicit RoundFighter(const Settings& settings);

  // Round ROUND (from 1) of WARRIOR1 against WARRIOR2: placed by the
  // two-warrior program's placement rule from the round's own generator
  // (RoundSeed), then run by the console loop. PAIR is only passed on.
  RoundRecord Fight(const HillWarrior& warrior1, const HillWarrior& warrior2, uint64_t seed,
                    uint32_t pair, uint32_t round);

 private:
  void Load(const HillWarrior& warrior1, const HillWarrior& warrior2);

  std::unique_ptr<World> world_;
  const HillWarrior* loaded_[2] = {nullptr, nullptr};
};

}  // namespace skarmix
