#include "asm/diagnostics.h"

#include <string>

#include "asm/fatal.h"
#include "asm/text.h"
#include "platform/exit.h"

namespace skarmix {

namespace {

// Diagnostics quote a line without its indentation and with tabs shown as
// spaces; the stored entry keeps that form.
const std::string& QuotedLine(Assembler& as, int lineIndex) {
  std::string& line = as.ShownLines[static_cast<size_t>(lineIndex)];
  size_t pos = 0;
  SkipBlanks(line, pos);
  line.erase(0, pos);
  for (char& c : line)
    if (c == '\t') c = ' ';
  return line;
}

// "NAME (FILE)" and "Line N: TEXT", each ended.
std::string WhereText(Assembler& as, int lineIndex) {
  const AssembledWarrior& w = as.Current;
  std::string text = w.Name + " (" + w.FileName + ")\n";
  text += "Line " + std::to_string(lineIndex + 1) + ": " + QuotedLine(as, lineIndex) + "\n";
  return text;
}

[[noreturn]] void Fail(Assembler& as, int line, std::string_view message, std::string output) {
  throw AssemblyFailed(AsmDiagnostic{line, std::string(message), true, std::move(output)},
                       std::move(as.Current.Warnings));
}

}  // namespace

void FileError(Assembler& as, std::string_view message) {
  std::string text(message);
  text += "\nError on file: " + as.Current.FileName;
  Fail(as, 0, message, FatalText(text));
}

void SourceError(Assembler& as, std::string_view message, int lineIndex) {
  if (as.CollectErrors) {
    QuotedLine(as, lineIndex);
    if (as.EvalOk) {
      as.ErrorLine = static_cast<uint16_t>(lineIndex);
      as.ErrorText = message;
      as.EvalOk = false;
    }
    return;
  }
  Fail(as, lineIndex + 1, message, WhereText(as, lineIndex) + FatalText(message));
}

void StatementError(Assembler& as, std::string_view message, int lineIndex) {
  SourceError(as, message, lineIndex);
  // Only the debugger's evaluator collects, and it abandons the whole evaluation.
  throw ProgramExit{1};
}

void SourceWarning(Assembler& as, std::string_view message, int lineIndex) {
  std::string text = "Warning: " + WhereText(as, lineIndex);
  text += message;
  text += "\n";
  as.Current.Warnings.push_back(AsmDiagnostic{lineIndex + 1, std::string(message), false, text});
}

}  // namespace skarmix
