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
  const Warrior& w = as.Loading();
  std::string text = w.Name + " (" + w.FileName + ")\n";
  text += "Line " + std::to_string(lineIndex + 1) + ": " + QuotedLine(as, lineIndex) + "\n";
  return text;
}

}  // namespace

void FileError(Assembler& as, std::string_view message) {
  std::string text(message);
  text += "\nError on file: " + as.Loading().FileName;
  FatalError(as.console, text);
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
  as.console.Err(WhereText(as, lineIndex));
  FatalError(as.console, message);
}

void StatementError(Assembler& as, std::string_view message, int lineIndex) {
  SourceError(as, message, lineIndex);
  throw ProgramExit{1};
}

void SourceWarning(Assembler& as, std::string_view message, int lineIndex) {
  std::string text = "Warning: " + WhereText(as, lineIndex);
  text += message;
  text += "\n";
  as.console.Err(text);
  PressAKey(as.console);
}

void PressAKey(Console& console) {
  console.PressAKey();
}

}  // namespace skarmix
