// The settings a battle is fought with, as a program gives them: the round
// robin's defaults, and its limits.
#pragma once

#include <stdexcept>
#include <string>

namespace skarmix::api {

struct Settings {
  int core_size = 8000;  // cells in the core, 1 - 10000
  long cycles = 80000;   // cycles before a round is a tie, 1 - 1000000
  int max_proc = 8000;   // most processes of a warrior, 1 - 10000
  int max_instr = 100;   // most instructions of a warrior, 1 - 240
};

// A setting out of range. what() names the setting and its limits:
// "core_size must be 1 - 10000, not 0".
class SettingsError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Throws SettingsError for the first setting out of range.
void Validate(const Settings& settings);

}  // namespace skarmix::api
