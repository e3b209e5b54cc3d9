/*
 * Finds a row of the settings table by key or option, and converts all five values between the
 * user's numbers and the forms Settings holds, where Cycles, Rounds and the core size sit one
 * lower.
 */
#include "settings/numeric_settings.h"

#include <cstdint>

namespace skarmix {

const NumericSetting* SettingByKey(std::string_view key) {
  for (const NumericSetting& setting : NumericSettings)
    if (setting.Key == key) return &setting;
  return nullptr;
}

const NumericSetting* SettingByOption(std::string_view option) {
  for (const NumericSetting& setting : NumericSettings) {
    // Case counts and nothing may follow the letter: -S matches, -s and -S5 do not.
    bool isShort = option.size() == 2 && option[0] == '-' && option[1] == setting.ShortOption;
    if (isShort || option == setting.LongOption) return &setting;
  }
  return nullptr;
}

bool InRange(const NumericSetting& setting, long value) {
  return value >= setting.Low && value <= setting.High;
}

NumericValues ValuesOf(const Settings& settings) {
  return {settings.CoreSize(), settings.MaxProc, long{settings.Cycles} + 1,
          long{settings.Rounds} + 1, settings.MaxInstr};
}

// The casts narrow silently, so each value must pass InRange first: Rounds 257 would be held as 0
// and read back as a valid 1.
void StoreValues(const NumericValues& values, Settings& settings) {
  settings.MaxAddress = static_cast<int16_t>(values.MaxCoreSize - 1);
  settings.MaxProc = static_cast<int16_t>(values.MaxProc);
  settings.Cycles = static_cast<int32_t>(values.Cycles - 1);
  settings.Rounds = static_cast<uint8_t>(values.Rounds - 1);
  settings.MaxInstr = static_cast<uint8_t>(values.MaxInstr);
}

}  // namespace skarmix
