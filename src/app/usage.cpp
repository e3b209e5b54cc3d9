/*
 * Produces the usage text and the program name shown in it. UsageText takes the numeric options
 * from the NumericSettings table, in the order of UsageOrder, and adds fixed text for the rest. An
 * option added to the table shows up here only once its row is in UsageOrder too.
 */
#include "app/usage.h"

#include <array>

#include "settings/numeric_settings.h"

namespace skarmix {

std::string ProgramName(std::string_view path) {
  // Either slash or a drive colon ends the directory part, so "C:\BIN\PROG.EXE" leaves "PROG.EXE".
  size_t slash = path.find_last_of("/\\:");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  size_t dot = path.rfind('.');
  // Only the last extension goes, so "prog.1.exe" gives "prog.1". A dot in first place is kept, as
  // cutting there would leave an empty name.
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return std::string(path);
}

namespace {

// The usage text names rounds before cycles.
constexpr std::array<NumericSettingRow, 5> UsageOrder = {CoreSizeRow, MaxProcRow, RoundsRow,
                                                         CyclesRow, MaxInstrRow};

}  // namespace

std::string UsageText(std::string_view programName) {
  std::string text = "USAGE: ";
  text += programName;
  text += " [-Option] [@Config_File] Warrior1 Warrior2...\n";
  text += "\nOptions below require an additional numerical parameter:\n";
  for (NumericSettingRow row : UsageOrder) {
    const NumericSetting& setting = NumericSettings[row];
    std::string name(setting.UsageName);
    // Pads the name to 12 columns so that the short options line up; a longer name would be cut to
    // 12.
    name.resize(12, ' ');
    text += name + "(" + setting.ShortOption + "): " + std::string(setting.UsageHelp) + "\n";
  }
  text +=
      "Turn        (T): Determine the first turn (Random)\n"
      "Loc1       (L1): Set the absolute location of warrior 1 (Random)\n"
      "Loc2       (L2): Set the absolute location of warrior 2 (Random)\n"
      "\n"
      "View (V) / NoView (V-): Show/Don't show battle view\n"
      "List (L) / NoList (L-): Surpress/Show the listing of generated code\n"
      "Debug (D) / NoDebug (D-): Use Full/Partial debugging feature (Speed mode)\n"
      "25: Display in 25 lines (Apply to C/E/VGA display)\n"
      "50: Display in 50 lines (Apply to VGA display only)\n"
      "\n"
      "Letters in parantheses denote option abbreviations\n"
      "\n"
      "@Config_File: Use this file to configure the parameter\n"
      "              An alternative way of using configuration file is to set\n"
      "              environment variable: S88=Config_File\n";
  return text;
}

}  // namespace skarmix
