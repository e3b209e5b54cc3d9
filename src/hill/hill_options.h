// The round robin's command line, read with CLI11.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/numeric_settings.h"

namespace skarmix {

struct HillOptions {
  NumericValues values;  // Rounds is the rounds of each pair
  std::vector<std::string> warriors;
  std::string challenge;         // empty: every pair of the warriors
  std::string format = "table";  // or "csv" or "json"
  std::optional<uint64_t> seed;
  std::string roundsLog;  // empty: no log
  int jobs = 0;           // 0: as many as there are usable cores
};

// The help text, as --help prints it.
std::string HillHelp(const std::string& programName);

// Reads ARGS (without the program name). Throws HillOptionError for a
// mistake and HillHelpWanted for --help.
HillOptions ReadHillOptions(const std::vector<std::string>& args);

struct HillOptionError {
  std::string Message;
};
struct HillHelpWanted {};

}  // namespace skarmix
