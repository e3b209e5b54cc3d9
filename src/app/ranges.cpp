/*
 * Builds the range message from the NumericSettings table, adds the three ranges that aren't in
 * it, and throws ProgramExit, which RunProgram turns into the exit code.
 */
#include "app/ranges.h"

#include <string>

#include "platform/exit.h"
#include "settings/numeric_settings.h"

namespace skarmix {

void RangeError(Console& console) {
  std::string text = "Range error.\n\nValid range for each parameter:\n";
  for (const NumericSetting& setting : NumericSettings)
    text += std::string(setting.RangeLabel) + std::to_string(setting.High) + "\n";
  text += "LOC1       : 0 - (MaxCoreSize - 1)\n";
  text += "LOC2       : 0 - (MaxCoreSize - 1)\n";
  text += "TURN       : 1 - " + std::to_string(TurnLimit) + "\n";
  console.Err(text);
  throw ProgramExit{1};
}

}  // namespace skarmix
