// LabelPass: defines every label and EQU symbol of the file, so that a name
// can be used before the line that defines it, and strips the labels.
//
//   statement -> [label[:]] operation [arguments] | [label[:]] END [argument]
//              | label EQU text | label
#include <string>

#include "asm/diagnostics.h"
#include "asm/passes.h"
#include "asm/symbols.h"
#include "asm/text.h"

namespace skarmix {

namespace {

// Reads the word at POS folded to capitals.
std::string ReadKeyword(std::string_view text, size_t& pos) {
  std::string word;
  GetIdentifier(text, word, pos);
  UpperCase(word);
  return word;
}

// The statement after LABEL, the label already cut off TEXT. Returns whether
// the line names an instruction, which the label counter counts.
bool TakeLabelledStatement(Assembler& as, const std::string& label, std::string& text,
                           int labelCounter, int lineIndex) {
  size_t pos = 0;
  std::string keyword = ReadKeyword(text, pos);
  if (keyword == "EQU") {
    SkipBlanks(text, pos);
    if (pos >= text.size())
      StatementError(as, "Expecting argument after EQUate directive", lineIndex);
    DefineSymbol(as, label, std::string_view(text).substr(pos), false, lineIndex);
    text.clear();
    return false;
  }
  if (!keyword.empty() && !IsOpcode(keyword) && keyword != "END")
    StatementError(as, "Expecting instruction or pseudo-instruction after '" + label + "'",
                   lineIndex);
  // A label alone on its line names the next instruction; a blank before
  // a colon leaves the word after the label empty, so it counts as alone.
  DefineSymbol(as, label, std::to_string(labelCounter), true, lineIndex);
  if (keyword.empty()) {
    text.clear();
    return false;
  }
  return true;
}

}  // namespace

void LabelPass(Assembler& as, int lastLine) {
  int labelCounter = 0;
  for (int i = 0; i <= lastLine; ++i) {
    std::string& text = as.SourceLines[i];
    if (text.empty()) continue;
    CutAt(text, ';');
    as.ShownLines[i] = text;
    as.Settled[i] = false;
    size_t pos = 0;
    std::string first = ReadKeyword(text, pos);
    // A line that starts with no word at all (a row of asterisks, say) is
    // left as it is, for the next pass to refuse as no instruction.
    if (IsOpcode(first)) {
      ++labelCounter;
    } else if (!first.empty() && first != "END") {
      std::string label = text.substr(pos - first.size(), first.size());
      if (pos < text.size() && text[pos] == ':') ++pos;
      SkipBlanks(text, pos);
      text.erase(0, pos);
      if (TakeLabelledStatement(as, label, text, labelCounter, i)) ++labelCounter;
    }
    // Later passes quote the statement without its label.
    as.ShownLines[i] = text;
  }
}

}  // namespace skarmix
