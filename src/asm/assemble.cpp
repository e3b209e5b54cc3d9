#include "asm/assemble.h"

#include <string>

#include "asm/diagnostics.h"
#include "asm/passes.h"
#include "asm/symbols.h"
#include "asm/text.h"

namespace skarmix {

namespace {

// A comment line may name the warrior or its author: "; name Tiny Runner".
void TakeComment(AssembledWarrior& warrior, const std::string& line, size_t pos) {
  std::string keyword;
  ++pos;  // past the ";"
  GetNonBlankRun(line, keyword, pos);
  UpperCase(keyword);
  std::string* field = nullptr;
  if (keyword == "NAME" || keyword == "NAME:") field = &warrior.Name;
  if (keyword == "AUTHOR" || keyword == "AUTHOR:") field = &warrior.Author;
  if (!field) return;
  SkipBlanks(line, pos);
  *field = line.substr(pos);
}

// Whether a statement line counts as an instruction in the quick estimate
// checked against MaxInstr: any line without the letters EQU or END. The
// whole line is looked at, also what lies beyond the working text's length.
bool CountsAsInstruction(std::string text) {
  UpperCase(text);
  return text.find("EQU") == std::string::npos && text.find("END") == std::string::npos;
}

// Reads the file into SourceLines; returns the index of the last line.
int ReadLines(Assembler& as, TextFile& source) {
  AssembledWarrior& warrior = as.Current;
  int lastLine = -1;
  int instructions = 0;
  std::string line;
  while (source.ReadLine(line)) {
    // The line tables hold no more; a longer file is refused, not cut.
    if (lastLine + 1 == SourceLineCount)
      FileError(as, "More than " + std::to_string(SourceLineCount) + " lines in warrior file");
    std::string& text = as.SourceLines[++lastLine];
    size_t pos = 0;
    SkipBlanks(line, pos);
    text.clear();
    if (pos >= line.size()) continue;
    if (line[pos] == ';') {
      TakeComment(warrior, line, pos);
      continue;
    }
    text = line.substr(0, MaxLineLength);
    if (CountsAsInstruction(line)) ++instructions;
  }
  source.Close();
  int maxInstr = as.settings.MaxInstr;
  if (instructions > maxInstr)
    FileError(as, "Number of instructions are " + std::to_string(instructions - maxInstr) +
                      " more than maximum allowed instructions");
  return lastLine;
}

}  // namespace

AssembledWarrior Assemble(Assembler& as, TextFile& source, const std::string& fileName) {
  as.Current = AssembledWarrior{};
  as.Current.FileName = fileName;
  ClearSymbols(as);
  const int lastLine = ReadLines(as, source);
  LabelPass(as, lastLine);
  while (ExpandPass(as, lastLine)) {
  }
  EvaluatePass(as, lastLine);
  EncodePass(as, lastLine);
  for (int i = 0; i <= lastLine; ++i)
    if (!as.SourceLines[i].empty()) as.Current.Lines.push_back(as.SourceLines[i]);
  return std::move(as.Current);
}

std::string ListingText(const AssembledWarrior& warrior) {
  std::string listing = "Warrior " + warrior.Name + " by " + warrior.Author + "\n";
  for (const std::string& line : warrior.Lines) listing += line + "\n";
  return listing;
}

}  // namespace skarmix
