// Fights single rounds of a round robin in a World of its own: one per
// thread, never shared.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/state.h"
#include "hill/hill_warrior.h"
#include "hill/results.h"

namespace skarmix {

// A World for silent rounds: SETTINGS without the view or the debugger,
// queues made.
void PrepareWorld(World& world, const Settings& settings);
// Puts WARRIOR1 and WARRIOR2 into WORLD's two slots and its code buffer.
void LoadPair(World& world, const HillWarrior& warrior1, const HillWarrior& warrior2);

class RoundFighter {
 public:
  // SETTINGS as the warriors were assembled with; Rounds is not looked at.
  explicit RoundFighter(const Settings& settings);

  // Round ROUND (from 1) of WARRIOR1 against WARRIOR2: placed by the
  // two-warrior program's placement rule from the round's own generator
  // (RoundSeed), then run by the console loop. PAIR is only passed on.
  RoundRecord Fight(const HillWarrior& warrior1, const HillWarrior& warrior2, uint64_t seed,
                    uint32_t pair, uint32_t round);

  // Whether its rounds are those SETTINGS give.
  bool FightsWith(const Settings& settings) const;

 private:
  void Load(const HillWarrior& warrior1, const HillWarrior& warrior2);

  std::unique_ptr<World> world_;
  // The code and start of the pair in the World, kept to know it again: a
  // warrior given at the same address may have been replaced in place.
  std::vector<CoreCell> loadedCode_[2];
  uint16_t loadedStart_[2] = {0, 0};
  bool loaded_ = false;
};

}  // namespace skarmix
