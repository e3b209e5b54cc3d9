/*
 * Checks the API's numeric settings against the limits in the NumericSettings table and turns them
 * into the engine's forms. Validate tests the four settings, ValuesOf adds the round count and
 * fills a NumericValues, and EngineSettings stores that into an engine Settings. CheckFits stands
 * apart and compares core sizes only. A value that fails is reported by throwing SettingsError.
 */
#include <string>

#include "api/internal.h"

namespace skarmix::api {

namespace {

// The setting's name in the API and its value, by the round robin's row.
struct Named {
  const char* name;
  NumericSettingRow row;
  long value;
};

void CheckRange(const Named& named) {
  const NumericSetting& row = NumericSettings[named.row];
  // Both ends are allowed. The upper limit is HillHigh, while the command line's range message
  // prints High.
  if (named.value < row.Low || named.value > row.HillHigh)
    throw SettingsError(std::string(named.name) + " must be " + std::to_string(row.Low) + " - " +
                        std::to_string(row.HillHigh) + ", not " + std::to_string(named.value));
}

}  // namespace

// The limits are skarmix-hill's own, from the same table.
void Validate(const Settings& settings) {
  for (const Named& named : {Named{"core_size", CoreSizeRow, settings.core_size},
                             Named{"cycles", CyclesRow, settings.cycles},
                             Named{"max_proc", MaxProcRow, settings.max_proc},
                             Named{"max_instr", MaxInstrRow, settings.max_instr}})
    CheckRange(named);
}

NumericValues ValuesOf(const Settings& settings, long rounds) {
  Validate(settings);
  CheckRange(Named{"rounds", RoundsRow, rounds});
  NumericValues values{};
  values.MaxCoreSize = settings.core_size;
  values.MaxProc = settings.max_proc;
  values.Cycles = settings.cycles;
  values.Rounds = rounds;
  values.MaxInstr = settings.max_instr;
  return values;
}

skarmix::Settings EngineSettings(const Settings& settings) {
  // ValuesOf needs a round count and this caller has none to pass on, so 1 fills the place.
  NumericValues values = ValuesOf(settings, 1);
  skarmix::Settings held;
  StoreValues(values, held);
  held.List = false;
  held.View = false;
  held.Debug = false;
  return held;
}

void CheckFits(const Warrior& warrior, const Settings& settings) {
  if (warrior.settings().core_size != settings.core_size)
    throw SettingsError(warrior.file() + " was assembled for a core of " +
                        std::to_string(warrior.settings().core_size) + " cells, not " +
                        std::to_string(settings.core_size));
}

}  // namespace skarmix::api
