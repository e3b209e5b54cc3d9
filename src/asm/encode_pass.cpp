// EncodePass: checks the addressing modes each operation allows and appends
// one cell per instruction to the warrior's code; END sets the start offset.
#include <algorithm>
#include <string>

#include "asm/diagnostics.h"
#include "asm/passes.h"
#include "asm/text.h"
#include "engine/cell.h"

namespace skarmix {

namespace {

struct Operand {
  char mode;
  uint16_t value;
};

// An argument of the final form: its mode mark, then its value's digits.
Operand ReadOperand(std::string_view text, size_t& pos) {
  std::string run;
  GetNonBlankRun(text, run, pos);
  Operand operand{run.empty() ? '$' : run[0], 0};
  if (!run.empty()) ParseWord(std::string_view(run).substr(1), operand.value);
  return operand;
}

unsigned ModeCode(char mark) {
  switch (mark) {
    case '#': return Immediate;
    case '@': return Indirect;
    case '<': return Predecrement;
    default: return Direct;
  }
}

unsigned OperationCode(std::string_view name) {
  return static_cast<unsigned>(std::find(OpNames.begin(), OpNames.end(), name) - OpNames.begin());
}

// The message for a mode the operation does not allow, or null.
const char* ModeFault(unsigned code, char aMode, char bMode) {
  auto memoryMode = [](char mode) { return mode == '$' || mode == '@'; };
  if (code == DAT && (memoryMode(aMode) || memoryMode(bMode))) return "Bad addressing mode of DAT";
  if (code >= MOV && code <= SLT && bMode == '#')
    return "Can't have immediate addressing mode on second argument";
  if (code >= JMP && code <= SPL && aMode == '#')
    return "Can't have immediate addressing mode on first argument";
  return nullptr;
}

}  // namespace

void EncodePass(Assembler& as, int lastLine) {
  AssembledWarrior& warrior = as.Current;
  warrior.Code.clear();
  warrior.StartOffset = 0;
  std::string op;
  for (int i = 0; i <= lastLine; ++i) {
    const std::string& text = as.SourceLines[i];
    if (text.empty()) continue;
    size_t pos = 0;
    GetNonBlankRun(text, op, pos);
    if (op == "END") {
      // A later END overrides an earlier one.
      warrior.StartOffset = ReadOperand(text, pos).value;
      continue;
    }
    unsigned code = OperationCode(op);
    Operand a = ReadOperand(text, pos);
    Operand b = ReadOperand(text, pos);
    if (const char* fault = ModeFault(code, a.mode, b.mode)) StatementError(as, fault, i);
    if (static_cast<int>(warrior.Code.size()) >= as.CodeRoom) FileError(as, "Too much instruction");
    warrior.Code.push_back(
        CoreCell{PackOp(code, ModeCode(a.mode), ModeCode(b.mode)), a.value, b.value});
  }
  // No start given: the offset that brings the first process back to the
  // first instruction. An empty warrior keeps the whole CoreSize.
  if (warrior.StartOffset == 0)
    warrior.StartOffset = static_cast<uint16_t>(as.settings.CoreSize() - warrior.Code.size());
}

}  // namespace skarmix
