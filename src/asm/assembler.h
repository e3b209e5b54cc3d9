// The assembler's work state: the line tables, the symbol table, the warrior
// being assembled and the error capture of the debugger's evaluator. It
// knows no World: the two-warrior program's loader (load_warrior.h) puts
// what it assembles into one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "asm/assembled.h"
#include "engine/state.h"

namespace skarmix {

// Lines of one warrior file, and symbols of one warrior (one per line at most).
inline constexpr int SourceLineCount = 482;
// The longest working text of a line.
inline constexpr size_t MaxLineLength = 132;

struct Symbol {
  std::string Name;   // at most 16 characters
  std::string Value;  // a label's instruction number, or "(" EQU text ")"
  bool IsLabel = false;
};

// Lets the symbol index be searched with a string_view, without a copy.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct Assembler {
  // SETTINGS (the core size and MaxInstr) must outlive the assembler; they
  // are read at each assembly.
  explicit Assembler(const Settings& settings);

  const Settings& settings;

  // SourceLines holds the working text the passes rewrite; ShownLines the text
  // diagnostics quote. An empty entry is a line with nothing to assemble.
  std::vector<std::string> SourceLines;
  std::vector<std::string> ShownLines;
  // Lines an expansion round found in their final comma form and left as
  // they were: another round would give them back unchanged, so it skips
  // them. LabelPass clears the mark of every line it visits.
  std::vector<char> Settled;

  std::vector<Symbol> SymbolTable;
  uint16_t SymbolCount = 0;
  // Name -> entry, so that lookups need not walk the table. Names are unique.
  std::unordered_map<std::string, uint16_t, NameHash, std::equal_to<>> SymbolIndex;

  // Set by the debugger's evaluator: errors are then recorded, not fatal.
  bool CollectErrors = false;
  bool EvalOk = false;
  uint16_t ErrorLine = 0;
  std::string ErrorText;

  // Expansion rounds of the whole run: both warriors share the limit.
  int ExpansionRounds = 0;

  // The cells the code buffer has room for: the two-warrior program's two
  // warriors share one.
  int CodeRoom = CodeBufferCells;

  // The warrior being assembled.
  AssembledWarrior Current;
};

}  // namespace skarmix
