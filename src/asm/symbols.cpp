/*
 * Keeps the names a warrior defines in a table, with an index from cut name to table slot, both
 * held in the Assembler, and rewrites argument text through them. A name must be entered before an
 * argument that uses it is expanded. One expansion call does not rescan the text it inserts, so an
 * EQU value naming another symbol needs a further call.
 */
#include "asm/symbols.h"

#include <string>

#include "asm/diagnostics.h"
#include "asm/text.h"

namespace skarmix {

namespace {

std::string_view CutName(std::string_view name) {
  return name.substr(0, SymbolNameLength);
}

// A label's value is the decimal text of a line counter, so it always parses.
int LabelNumber(const Symbol& symbol) {
  int16_t number = 0;
  ParseInteger(symbol.Value, number, false);
  return number;
}

}  // namespace

void ClearSymbols(Assembler& as) {
  // Old entries stay in the table, but with the index empty no lookup reaches them, and new
  // definitions overwrite them from slot 0.
  as.SymbolCount = 0;
  as.SymbolIndex.clear();
}

void DefineSymbol(Assembler& as, std::string_view name, std::string_view value, bool isLabel,
                  int lineIndex) {
  if (name.size() > SymbolNameLength) {
    SourceWarning(as,
                  "Label/Symbol '" + std::string(name) + "' has more than " +
                      std::to_string(SymbolNameLength) + " characters. Truncated",
                  lineIndex);
  }
  std::string cut(CutName(name));
  // Tested on the cut name, so two names that share their first 16 characters clash.
  if (as.SymbolIndex.contains(cut))
    StatementError(as, "Multiple declaration of symbol '" + cut + "'", lineIndex);

  Symbol& entry = as.SymbolTable[as.SymbolCount];
  entry.Name = cut;
  entry.IsLabel = isLabel;
  entry.Value.clear();
  // The parentheses keep the value one operand: with X defined as 2+3, X*2 becomes (2+3)*2 rather
  // than 2+3*2.
  if (!isLabel) entry.Value += '(';
  entry.Value += value;
  if (!isLabel) entry.Value += ')';
  if (entry.Value.size() > SymbolValueLength) entry.Value.resize(SymbolValueLength);
  // Must precede the increment: the count is still the slot just filled.
  as.SymbolIndex.emplace(cut, as.SymbolCount);
  ++as.SymbolCount;
}

const Symbol* LookupSymbol(const Assembler& as, std::string_view name) {
  auto found = as.SymbolIndex.find(CutName(name));
  return found == as.SymbolIndex.end() ? nullptr : &as.SymbolTable[found->second];
}

bool ExpandSymbols(Assembler& as, std::string& arg, int instrIndex, int lineIndex) {
  std::string out;
  out.reserve(arg.size() + SymbolValueLength);
  bool modeTaken = false;
  bool changed = false;
  size_t pos = 0;
  std::string word;
  while (pos < arg.size()) {
    SkipBlanks(arg, pos);
    if (pos >= arg.size()) break;
    char c = arg[pos];
    if (IsOperatorChar(c) || (IsModeChar(c) && !modeTaken)) {
      // Only the first mode character of an argument is its mode; any
      // later one is punctuation.
      if (IsModeChar(c)) modeTaken = true;
      out += c;
      ++pos;
      continue;
    }
    GetIdentifier(arg, word, pos);
    int16_t number = 0;
    // GetIdentifier took nothing, so the character is neither operator, usable mode nor part of a
    // name, as with a second '#'.
    if (word.empty()) {
      StatementError(as, std::string("Punctuation error: '") + c + "'", lineIndex);
    } else if (ParseInteger(word, number, false)) {
      out += word;
    } else if (const Symbol* symbol = LookupSymbol(as, word)) {
      // A label numbered 5 used in statement 7 gives -2.
      out += symbol->IsLabel ? std::to_string(LabelNumber(*symbol) - instrIndex) : symbol->Value;
      changed = true;
    } else {
      StatementError(as, "Symbol not defined: " + word, lineIndex);
    }
  }
  arg.swap(out);
  return changed;
}

}  // namespace skarmix
