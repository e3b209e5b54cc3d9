// Labels and EQU symbols of the warrior being assembled. Expansion is purely
// textual: a label becomes the distance from the statement that uses it, an
// EQU symbol its defining text in parentheses; evaluation comes later.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "asm/assembler.h"

namespace skarmix {

// Names are cut to this length, both when defined and when looked up.
inline constexpr size_t SymbolNameLength = 16;
// Stored values are cut to this length.
inline constexpr size_t SymbolValueLength = 63;

void ClearSymbols(Assembler& as);

// Enters NAME with VALUE: the label counter's decimal text for a label, the
// EQU text otherwise (stored in parentheses). Warns about a long name and
// fails on a name already defined.
void DefineSymbol(Assembler& as, std::string_view name, std::string_view value, bool isLabel,
                  int lineIndex);

// The symbol named NAME (cut to 16 characters), or null.
const Symbol* LookupSymbol(const Assembler& as, std::string_view name);

// Rebuilds ARG without blanks, every symbol replaced; INSTRINDEX is the
// statement's index, from which label distances are measured. Returns true
// when a symbol was replaced.
bool ExpandSymbols(Assembler& as, std::string& arg, int instrIndex, int lineIndex);

}  // namespace skarmix
