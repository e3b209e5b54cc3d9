#include "asm/load_warrior.h"

#include <string>

#include "asm/diagnostics.h"
#include "asm/fatal.h"
#include "asm/file_search.h"
#include "asm/passes.h"
#include "asm/symbols.h"
#include "asm/text.h"
#include "platform/files.h"

namespace skarmix {

namespace {

// Opens the first candidate that answers; its path on disk becomes FileName.
void OpenWarriorFile(Assembler& as, const std::string& fileArg, TextFile& file) {
  const Settings& settings = as.world.settings;
  FileFinder finder;
  for (const std::string& name :
       WarriorCandidates(fileArg, settings.Directory, settings.Extension)) {
    std::optional<std::string> path = finder.Find(name);
    if (path && file.Open(*path)) {
      as.Loading().FileName = *path;
      return;
    }
  }
  FatalError(as.console, "Can't find warrior associated with " + fileArg);
}

// A comment line may name the warrior or its author: "; name Tiny Runner".
void TakeComment(Warrior& warrior, const std::string& line, size_t pos) {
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
int ReadLines(Assembler& as, TextFile& file) {
  Warrior& warrior = as.Loading();
  int lastLine = -1;
  int instructions = 0;
  std::string line;
  while (file.ReadLine(line)) {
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
  file.Close();
  int maxInstr = as.world.settings.MaxInstr;
  if (instructions > maxInstr)
    FileError(as, "Number of instructions are " + std::to_string(instructions - maxInstr) +
                      " more than maximum allowed instructions");
  return lastLine;
}

void Assemble(Assembler& as, int lastLine) {
  LabelPass(as, lastLine);
  while (ExpandPass(as, lastLine)) {
  }
  EvaluatePass(as, lastLine);
  EncodePass(as, lastLine);
}

void ListWarrior(Assembler& as, int lastLine) {
  const Warrior& warrior = as.Loading();
  std::string listing = "Warrior " + warrior.Name + " by " + warrior.Author + "\n";
  for (int i = 0; i <= lastLine; ++i)
    if (!as.SourceLines[i].empty()) listing += as.SourceLines[i] + "\n";
  as.console.Out(listing);
  PressAKey(as.console);
  as.console.Out("\n");
}

}  // namespace

void LoadWarrior(Assembler& as, const std::string& fileArg) {
  if (as.world.battle.WarriorCount >= 2) FatalError(as.console, "Too many warriors at one time");
  Warrior& warrior = as.Loading();
  TextFile file;
  OpenWarriorFile(as, fileArg, file);
  warrior.Name = "Unknown";
  warrior.Author = "Unknown";
  warrior.StartOffset = 0;
  ClearSymbols(as);
  int lastLine = ReadLines(as, file);
  Assemble(as, lastLine);
  if (as.world.settings.List) ListWarrior(as, lastLine);
  ++as.world.battle.WarriorCount;
}

}  // namespace skarmix
