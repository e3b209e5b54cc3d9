// A warrior assembled once, to be fought any number of times.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "skarmix/settings.h"

namespace skarmix::api {

// One cell: the operation's name ("DAT", "MOV", ... "SPL") and both fields
// with their modes ('#', '$', '@' or '<'); fields are held in 0..core_size-1.
struct Instruction {
  std::string opcode;
  char a_mode = '$';
  int a = 0;
  char b_mode = '$';
  int b = 0;
  friend bool operator==(const Instruction&, const Instruction&) = default;
};

// A problem the assembler found. LINE counts from 1 (0: the file as a
// whole); TEXT is the message alone ("Expecting second argument"); OUTPUT
// is all the two-warrior program writes to standard error for it.
struct Diagnostic {
  int line = 0;
  std::string text;
  bool error = false;
  std::string output;
};

// A warrior that does not assemble. diagnostics() holds the warnings before
// the error, then the error; what() is all the two-warrior program writes to
// standard error for them, in that order.
class AssemblyError : public std::invalid_argument {
 public:
  explicit AssemblyError(std::vector<Diagnostic> diagnostics);
  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }

 private:
  std::vector<Diagnostic> diagnostics_;
};

// Immutable once assembled and cheap to copy: copies share the code.
class Warrior {
 public:
  // Assembles TEXT, the lines of a warrior file, as the two-warrior program
  // assembles its first warrior. FILE is the name diagnostics quote. Throws
  // AssemblyError, or SettingsError for settings out of range.
  static Warrior FromSource(std::string_view text, const Settings& settings = {},
                            std::string file = "");
  // Reads PATH as it is (no search list, no extension added) and assembles
  // it; a file that cannot be read throws AssemblyError with the program's
  // "Can't find warrior associated with PATH".
  static Warrior FromFile(const std::string& path, const Settings& settings = {});

  const std::string& name() const;    // "Unknown" when the file names none
  const std::string& author() const;  // likewise
  const std::string& file() const;
  int start() const;  // the start's offset from the first cell
  std::vector<Instruction> cells() const;
  const std::vector<Diagnostic>& warnings() const;
  // The two-warrior program's listing: "Warrior NAME by AUTHOR" and the
  // assembled lines, each ended by "\n".
  std::string listing() const;
  // The code hash the round robin keys pairs and draws rounds by: warriors
  // of equal hash fight alike.
  uint64_t hash() const;
  // The settings it was assembled with.
  const Settings& settings() const;

  struct Impl;
  const Impl& impl() const { return *impl_; }

 private:
  explicit Warrior(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<const Impl> impl_;
};

}  // namespace skarmix::api
