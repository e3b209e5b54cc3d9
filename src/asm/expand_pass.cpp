// ExpandPass: one round of splitting each statement into its two arguments,
// supplying the defaults of one-argument forms and replacing symbols. The
// loader repeats it until a round changes nothing; each round resolves one
// more level of EQU texts that name other symbols.
#include <string>

#include "asm/diagnostics.h"
#include "asm/passes.h"
#include "asm/symbols.h"
#include "asm/text.h"

namespace skarmix {

namespace {

bool TakesOneArgument(std::string_view op) {
  return op == "SPL" || op == "JMP" || op == "END" || op == "DAT";
}

// The one-argument form: A is the rest of the line, B defaults to 0, and
// DAT's single argument is its B-field.
void SupplyDefaults(Assembler& as, const std::string& op, std::string& a, std::string& b,
                    int statementIndex, int lineIndex) {
  if (a.empty()) {
    // END alone starts at the first statement of the file.
    if (op != "END") StatementError(as, "Expecting first argument", lineIndex);
    a = std::to_string(-statementIndex);
  }
  if (!TakesOneArgument(op)) StatementError(as, "Expecting second argument", lineIndex);
  b.assign(1, '0');
  if (a.find_first_of(" \t") != std::string::npos)
    SourceWarning(as,
                  "A ',' is explicitly needed to separate two arguments (Assume only one argument)",
                  lineIndex);
  ExpandSymbols(as, a, statementIndex, lineIndex);
  if (op == "DAT") {
    b = a;
    a = "#0";
  }
}

}  // namespace

bool ExpandPass(Assembler& as, int lastLine) {
  if (++as.ExpansionRounds > MaxExpansionRounds)
    FileError(as, "Encountering circuit nesting in the program");
  bool changed = false;
  int statementIndex = 0;
  // Reused from line to line, so that a round allocates next to nothing.
  std::string op, a, b, line;
  for (int i = 0; i <= lastLine; ++i) {
    std::string& text = as.SourceLines[i];
    if (text.empty()) continue;
    if (as.Settled[i]) {
      ++statementIndex;
      continue;
    }
    size_t pos = 0;
    GetIdentifier(text, op, pos);
    UpperCase(op);
    if (!IsOpcode(op) && op != "END")
      StatementError(as, "Expecting instruction or pseudo-instruction", i);
    SkipBlanks(text, pos);
    size_t comma = text.find(',', pos);
    if (comma != std::string::npos) {
      a.assign(text, pos, comma - pos);
      CutAt(a, ';');
      b.assign(text, comma + 1);
      // B is expanded first: when both arguments are faulty, B's error is reported.
      bool bChanged = ExpandSymbols(as, b, statementIndex, i);
      bool aChanged = ExpandSymbols(as, a, statementIndex, i);
      as.Settled[i] = !bChanged && !aChanged;
      changed = changed || !as.Settled[i];
    } else {
      changed = true;
      a.assign(text, pos);
      SupplyDefaults(as, op, a, b, statementIndex, i);
    }
    line.assign(op).append(" ").append(a).append(", ").append(b);
    if (line.size() > MaxLineLength)
      StatementError(as, "Substitution overflow. Try to simplify symbol/label assignment", i);
    text.swap(line);
    ++statementIndex;
  }
  return changed;
}

}  // namespace skarmix
