// The battle driver: rounds, placement, the step budget and the score.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/battle_ui.h"
#include "engine/random.h"
#include "engine/state.h"
#include "engine/step.h"

namespace skarmix {

// Fights all rounds of a battle between the two loaded warriors.
void RunBattle(World& world, BattleUi& ui, Random& random);

void ResetRound(World& world);
void PlaceWarriors(World& world, Random& random);
// The run loop of a round without the battle view.
void RunConsole(World& world, BattleUi& ui);

// 2 x Cycles: the steps a round allows.
int32_t StepBudget(const Settings& settings);
// Runs batches of Response steps until a warrior has lost its last process
// or the budget is spent, calling BETWEEN after each batch (the keyboard
// poll), and counts them in the round's history; then sets RoundTied.
// BETWEEN sees a decided round as decided, and going back in it there
// undecides it.
template <class Hooks, class Between>
void RunBatches(World& world, Hooks& hooks, Between between) {
  BattleState& battle = world.battle;
  RoundHistory& history = world.history;
  while (!battle.Decided && battle.RemainingSteps > 0) {
    battle.BatchLeft =
        static_cast<uint16_t>(std::min<int32_t>(world.settings.Response, battle.RemainingSteps));
    battle.RemainingSteps -= battle.BatchLeft;
    const unsigned batch = battle.BatchLeft;
    battle.Decided = RunBatch(world, hooks);
    history.Steps += batch - battle.BatchLeft;
    between();
  }
  battle.RoundTied = battle.RemainingSteps + battle.BatchLeft == 0;
}
std::string ResultText(const World& world);

}  // namespace skarmix
