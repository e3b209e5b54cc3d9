// The battle driver: rounds, placement, the step budget and the score.
#pragma once

#include <string>

#include "engine/battle_ui.h"
#include "engine/random.h"
#include "engine/state.h"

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
// or the budget is spent, polling the keyboard after each batch; then sets
// RoundTied.
void RunBatches(World& world, BattleUi& ui);
std::string ResultText(const World& world);

}  // namespace skarmix
