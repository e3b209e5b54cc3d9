// The numeric settings, one row each: the configuration key, both programs'
// options, the valid range, the round robin's default and where the value is
// kept. The configuration reader, the option readers, the range message and
// the usage texts all walk this table, so a setting is written down once.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/state.h"

namespace skarmix {

// The five numeric settings as the user writes them. Settings holds some of
// them in narrower forms (Cycles and Rounds as value - 1, the core size as
// MaxAddress); ValuesOf and StoreValues convert between the two.
struct NumericValues {
  long MaxCoreSize;
  long MaxProc;
  long Cycles;
  long Rounds;
  long MaxInstr;
};

struct NumericSetting {
  std::string_view Key;         // the configuration file's key
  std::string_view LongOption;  // the two-warrior program's long option
  char ShortOption;             // both programs' short option, after "-"
  std::string_view HillOption;  // the round robin's long option, after "--"
  std::string_view RangeLabel;  // its line of the range message, up to the limit
  // Its line of the two-warrior program's usage text: the name, padded,
  // the short option in parentheses, the help.
  std::string_view UsageName;
  std::string_view UsageHelp;
  std::string_view HillHelp;  // its line of the round robin's help
  long Low;
  long High;
  // A round robin fights many more rounds than one battle.
  long HillHigh;
  long HillDefault;
  // The configuration file reads the number in 32 bits, not 16.
  bool Wide;
  long NumericValues::*Value;
};

// Rows in the order of the configuration keys and the range message.
enum NumericSettingRow : size_t { CoreSizeRow, MaxProcRow, CyclesRow, RoundsRow, MaxInstrRow };

inline constexpr std::array<NumericSetting, 5> NumericSettings = {{
    {"MAXCORESIZE", "-MAXCORESIZE", 'S', "core-size", "MaxCoreSize: 1 - ", "MaxCoreSize",
     "Set the size of battle field (8000)", "cells in the core", 1, 10000, 10000, 8000, false,
     &NumericValues::MaxCoreSize},
    {"MAXPROC", "-MAXPROC", 'P', "max-proc", "MaxProcs   : 1 - ", "Maxproc",
     "Set maximum number of processes (8000)", "most processes of a warrior", 1, 10000, 10000, 8000,
     false, &NumericValues::MaxProc},
    {"CYCLE", "-CYCLE", 'C', "cycles", "Cycles     : 1 - ", "Cycle",
     "Set number of cycles before tie is declared (80000)", "cycles before a tie is declared", 1,
     1000000, 1000000, 80000, true, &NumericValues::Cycles},
    {"ROUND", "-ROUND", 'R', "rounds", "Rounds     : 1 - ", "Round", "Set number of rounds (1)",
     "rounds of each pair", 1, 128, 100000, 100, false, &NumericValues::Rounds},
    {"MAXINSTR", "-MAXINSTR", 'I', "max-instr", "MaxInstr   : 1 - ", "MaxInstr",
     "Set maximum number of instructions (100)", "most instructions of a warrior", 1, 240, 240, 100,
     false, &NumericValues::MaxInstr},
}};

// The row whose configuration key is KEY, or null.
const NumericSetting* SettingByKey(std::string_view key);
// The row whose long or short option (with its "-") is OPTION, or null.
const NumericSetting* SettingByOption(std::string_view option);

bool InRange(const NumericSetting& setting, long value);

NumericValues ValuesOf(const Settings& settings);
// Stores values that are in range into their held forms.
void StoreValues(const NumericValues& values, Settings& settings);

}  // namespace skarmix
