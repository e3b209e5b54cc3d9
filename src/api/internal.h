// What the API's files share: the public types turned into the engine's and
// the round robin's own.
#pragma once

#include <vector>

#include "engine/state.h"
#include "hill/hill_warrior.h"
#include "settings/numeric_settings.h"
#include "skarmix/match.h"
#include "skarmix/warrior.h"

namespace skarmix::api {

struct Warrior::Impl {
  HillWarrior hill;  // the code, as the round robin fights it
  std::vector<std::string> lines;
  std::vector<Diagnostic> warnings;
  Settings settings;
};

// SETTINGS, checked, with ROUNDS (of each pair) as the round robin's options
// hold them.
NumericValues ValuesOf(const Settings& settings, long rounds);
// SETTINGS, checked, in the engine's held form.
skarmix::Settings EngineSettings(const Settings& settings);

Instruction InstructionOf(const CoreCell& cell);

// Throws SettingsError when WARRIOR was assembled for another core than
// SETTINGS's: its fields would lie outside.
void CheckFits(const Warrior& warrior, const Settings& settings);

}  // namespace skarmix::api
