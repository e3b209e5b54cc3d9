#include "app/ranges.h"

#include <string>

#include "platform/exit.h"

namespace skarmix {

void RangeError(Console& console) {
  std::string text = "Range error.\n\nValid range for each parameter:\n";
  text += "MaxCoreSize: 1 - " + std::to_string(MaxCoreSizeLimit) + "\n";
  text += "MaxProcs   : 1 - " + std::to_string(MaxProcLimit) + "\n";
  text += "Cycles     : 1 - " + std::to_string(CyclesLimit) + "\n";
  text += "Rounds     : 1 - " + std::to_string(RoundsLimit) + "\n";
  text += "MaxInstr   : 1 - " + std::to_string(MaxInstrLimit) + "\n";
  text += "LOC1       : 0 - (MaxCoreSize - 1)\n";
  text += "LOC2       : 0 - (MaxCoreSize - 1)\n";
  text += "TURN       : 1 - " + std::to_string(TurnLimit) + "\n";
  console.Err(text);
  throw ProgramExit{1};
}

}  // namespace skarmix
