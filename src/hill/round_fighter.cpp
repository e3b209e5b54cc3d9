/*
 * Fights single rounds in a world that is set up once and reused. The constructor prepares the
 * world; each Fight loads the pair if needed, resets the round, places the warriors from the
 * round's own seed, runs the battle and reads the outcome from the battle state.
 */
#include "hill/round_fighter.h"

#include <algorithm>
#include <limits>

#include "engine/driver.h"
#include "engine/queue.h"
#include "engine/silent_ui.h"
#include "hill/round_draw.h"

namespace skarmix {

// The caller's settings are copied first, since the lines after it override some of them.
void PrepareWorld(World& world, const Settings& settings) {
  world.settings = settings;
  world.settings.View = false;
  world.settings.Debug = false;
  world.settings.DebugOnStart = false;
  // Nothing polls the keyboard between batches here: the longest batches
  // spare the batch loop's set-up and hand-over (0.7% of the hill's work).
  world.settings.Response = std::numeric_limits<uint16_t>::max();
  world.battle.ViewActive = false;
  world.battle.SpeedMode = true;
  for (Warrior& warrior : world.warriors) warrior.Queue.assign(QueueEntries, QueueEntry{});
  InitQueues(world);
}

// Both codes lie end to end in one buffer: lengths 100 and 50 start at 0 and 100, and CodeCount
// becomes 150.
void LoadPair(World& world, const HillWarrior& warrior1, const HillWarrior& warrior2) {
  uint16_t start = 0;
  const HillWarrior* pair[2] = {&warrior1, &warrior2};
  for (int w = 0; w < 2; ++w) {
    const HillWarrior& hill = *pair[w];
    Warrior& warrior = world.warriors[w];
    warrior.Name = hill.Name;
    warrior.Author = hill.Author;
    warrior.FileName = hill.File;
    warrior.CodeStart = start;
    warrior.Length = static_cast<uint16_t>(hill.Code.size());
    warrior.StartOffset = hill.StartOffset;
    std::copy(hill.Code.begin(), hill.Code.end(), world.arena.CodeBuffer.begin() + start);
    start = static_cast<uint16_t>(start + warrior.Length);
  }
  world.arena.CodeCount = start;
  world.battle.WarriorCount = 2;
}

RoundFighter::RoundFighter(const Settings& settings) : world_(std::make_unique<World>()) {
  PrepareWorld(*world_, settings);
}

void RoundFighter::Load(const HillWarrior& warrior1, const HillWarrior& warrior2) {
  const HillWarrior* pair[2] = {&warrior1, &warrior2};
  // Compares code and start offset only. A pair of equal code under other names counts as loaded,
  // and the world keeps the earlier names.
  auto same = [&](int w) {
    return loadedStart_[w] == pair[w]->StartOffset && loadedCode_[w] == pair[w]->Code;
  };
  if (loaded_ && same(0) && same(1)) return;
  LoadPair(*world_, warrior1, warrior2);
  for (int w = 0; w < 2; ++w) {
    loadedCode_[w] = pair[w]->Code;
    loadedStart_[w] = pair[w]->StartOffset;
  }
  loaded_ = true;
}

bool RoundFighter::FightsWith(const Settings& settings) const {
  const Settings& own = world_->settings;
  // Response is the fighter's own (PrepareWorld), never the caller's.
  return own.MaxAddress == settings.MaxAddress && own.MaxProc == settings.MaxProc &&
         own.Cycles == settings.Cycles;
}

// Warrior order affects the seed, so a pair must be passed in the same order each time to repeat
// its rounds.
RoundRecord RoundFighter::Fight(const HillWarrior& warrior1, const HillWarrior& warrior2,
                                uint64_t seed, uint32_t pair, uint32_t round) {
  World& world = *world_;
  Load(warrior1, warrior2);
  ResetRound(world);
  Random random(RoundSeed(seed, warrior1, warrior2, round));
  PlaceWarriors(world, random);
  SilentUi ui;
  RunConsole(world, ui);

  const BattleState& battle = world.battle;
  // Steps not yet handed to a batch plus those the last batch left unused.
  const int32_t left = battle.RemainingSteps + battle.BatchLeft;
  RoundRecord record{};
  record.pair = pair;
  record.round = round;
  record.location1 = world.warriors[0].Location;
  record.location2 = world.warriors[1].Location;
  record.first = static_cast<uint8_t>(battle.FirstTurn + 1);
  record.winner = battle.RoundTied ? 0 : static_cast<uint8_t>(battle.ActiveWarrior + 1);
  // A cycle is a step for each warrior: 107 steps left give 53 whole cycles.
  record.cycles = left / 2;
  record.steps = StepBudget(world.settings) - left;
  return record;
}

}  // namespace skarmix
