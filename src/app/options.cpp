/*
 * Applies the command line to the program's settings and loads the warriors it names. The
 * arguments are walked twice: PriorityPass takes the first of each kind that must be known before
 * any warrior is assembled, then OrdinaryPass goes through all of them in order and loads warriors
 * as it meets them. Both passes use Process, which tells numeric options, switches, configuration
 * files and warrior files apart. The file named by S88 is read before either pass, so the
 * arguments can override it.
 */
#include "app/options.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "app/config.h"
#include "app/ranges.h"
#include "asm/fatal.h"
#include "asm/load_warrior.h"
#include "asm/text.h"
#include "settings/numeric_settings.h"

namespace skarmix {

namespace {

// The kinds of argument taken ahead of all others, each at its first
// occurrence: the configuration file and the options that change how
// warriors are assembled.
enum PriorityKind { ConfigKind, CoreSizeKind, NoListKind, MaxInstrKind, ListKind, PriorityKinds };

class OptionReader {
 public:
  OptionReader(Program& program, const std::vector<std::string>& args)
      : program_(program), settings_(program.world.settings), args_(args) {
    for (const std::string& arg : args) {
      upper_.push_back(arg);
      UpperCase(upper_.back());
    }
  }

  void PriorityPass();
  void OrdinaryPass();

 private:
  int KindOf(size_t i) const;
  // Processes argument I; returns the index of the last argument it used.
  size_t Process(size_t i);
  bool Numeric(std::string_view option, long value);
  bool Switch(std::string_view option);

  Program& program_;
  Settings& settings_;
  const std::vector<std::string>& args_;
  // Upper-case copies under the same indexes as args_. Matching uses these, while error messages
  // quote args_ as the user typed it.
  std::vector<std::string> upper_;
  // Cleared after the first "@" file is read, so later ones are passed over, including that same
  // argument when OrdinaryPass meets it again.
  bool configAllowed_ = true;
};

int OptionReader::KindOf(size_t i) const {
  const std::string& a = upper_[i];
  if (!a.empty() && a[0] == '@') return ConfigKind;
  if (SettingByOption(a) == &NumericSettings[CoreSizeRow]) return CoreSizeKind;
  if (a == "-NOLIST" || a == "-L-") return NoListKind;
  if (SettingByOption(a) == &NumericSettings[MaxInstrRow]) return MaxInstrKind;
  if (a == "-LIST" || a == "-L") return ListKind;
  return -1;
}

// Applies a numeric option; false when OPTION is none of them.
bool OptionReader::Numeric(std::string_view option, long value) {
  auto check = [&](long low, long high) {
    if (value < low || value > high) RangeError(program_.console);
  };
  std::array<Warrior, 2>& warriors = program_.world.warriors;
  if (const NumericSetting* setting = SettingByOption(option)) {
    if (!InRange(*setting, value)) RangeError(program_.console);
    // The number is changed within a full set that is then stored back, the same route the
    // configuration file takes, so the other numbers keep their values.
    NumericValues values = ValuesOf(settings_);
    values.*setting->Value = value;
    StoreValues(values, settings_);
  } else if (option == "-LOC1" || option == "-L1") {
    // The limit depends on the core size in force, which is why that option is taken in
    // PriorityPass: "-L1" may then stand before it on the command line.
    check(0, settings_.MaxAddress);
    warriors[0].RequestedLocation = static_cast<uint16_t>(value);
  } else if (option == "-LOC2" || option == "-L2") {
    check(0, settings_.MaxAddress);
    warriors[1].RequestedLocation = static_cast<uint16_t>(value);
  } else if (option == "-TURN" || option == "-T") {
    check(1, TurnLimit);
    // Held from 0, so "-TURN 2" is stored as 1.
    settings_.Turn = static_cast<uint8_t>(value - 1);
  } else {
    return false;
  }
  return true;
}

// Applies an option without value; false when OPTION is none of them.
bool OptionReader::Switch(std::string_view option) {
  if (option == "-VIEW" || option == "-V") {
    settings_.View = true;
    settings_.ViewExplicit = true;
  } else if (option == "-NOVIEW" || option == "-V-") {
    settings_.View = false;
    settings_.ViewExplicit = true;
  } else if (option == "-LIST" || option == "-L") {
    settings_.List = true;
  } else if (option == "-NOLIST" || option == "-L-") {
    settings_.List = false;
  } else if (option == "-DEBUG" || option == "-D") {
    settings_.Debug = true;
    settings_.DebugOnStart = true;
  } else if (option == "-NODEBUG" || option == "-D-") {
    settings_.Debug = false;
  } else if (option == "-25") {
    settings_.Display = 25;
  } else if (option == "-50") {
    settings_.Display = 50;
  } else {
    return false;
  }
  return true;
}

size_t OptionReader::Process(size_t i) {
  const std::string& arg = upper_[i];
  if (!arg.empty() && arg[0] == '-') {
    uint16_t value = 0;
    // The next argument decides how an option is read. If it parses as a number the option must be
    // a numeric one, so "-V 5" ends as an unknown argument and is never tried as a switch.
    if (i + 1 < upper_.size() && ParseWord(upper_[i + 1], value)) {
      if (!Numeric(arg, value)) FatalError(program_.console, "Unknown argument: " + args_[i]);
      // The number is used up; the loop in OrdinaryPass steps on from the returned index, so it
      // isn't taken for a warrior file.
      return i + 1;
    }
    if (!Switch(arg))
      FatalError(program_.console,
                 "Unknown argument or positive integer expected after: " + args_[i]);
  } else if (!arg.empty() && arg[0] == '@') {
    if (configAllowed_) {
      ReadConfigFile(program_.world, program_.console, arg.substr(1));
      configAllowed_ = false;
    }
  } else {
    LoadWarrior(program_.world, program_.console, program_.assembler, arg);
  }
  return i;
}

void OptionReader::PriorityPass() {
  std::array<bool, PriorityKinds> taken{};
  // Kinds are taken in the order they are typed, not in the order of the enum. An option placed
  // before the "@" file may be overwritten by it here, but OrdinaryPass applies the option again,
  // so the command line wins.
  for (size_t i = 0; i < upper_.size(); ++i) {
    int kind = KindOf(i);
    if (kind < 0 || taken[kind]) continue;
    taken[kind] = true;
    Process(i);
  }
}

void OptionReader::OrdinaryPass() {
  for (size_t i = 0; i < upper_.size(); ++i) i = Process(i);
}

}  // namespace

void ReadOptions(Program& program, const std::vector<std::string>& args, const std::string& s88) {
  Settings& settings = program.world.settings;
  if (!s88.empty()) ReadConfigFile(program.world, program.console, s88);
  // Must come before the passes, since "-L1" and "-L2" replace this default.
  for (Warrior& warrior : program.world.warriors) warrior.RequestedLocation = RandomLocation;
  OptionReader reader(program, args);
  reader.PriorityPass();
  reader.OrdinaryPass();
  // Settled last, when the final number of rounds is known: without an explicit choice, the battle
  // is shown only if Rounds is 0.
  if (!settings.ViewExplicit) settings.View = settings.Rounds == 0;
}

}  // namespace skarmix
