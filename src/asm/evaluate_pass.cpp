// EvaluatePass: takes the mode character off each argument and evaluates
// it, leaving each line in its final text form, "MOV $0 $1".
#include <string>

#include "asm/expression.h"
#include "asm/passes.h"
#include "asm/text.h"
#include "platform/exit.h"

namespace skarmix {

namespace {

void Evaluate(Assembler& as, std::string& arg, int lineIndex) {
  // Only the collecting mode returns from an error, and a half-evaluated
  // warrior must not be loaded.
  if (!EvaluateExpression(as, arg, lineIndex)) throw ProgramExit{1};
}

}  // namespace

void EvaluatePass(Assembler& as, int lastLine) {
  std::string op, a, b;
  for (int i = 0; i <= lastLine; ++i) {
    std::string& text = as.SourceLines[i];
    if (text.empty()) continue;
    size_t pos = 0;
    char aMode = '$';
    char bMode = '$';
    GetNonBlankRun(text, op, pos);
    GetModeChar(text, aMode, pos);
    GetNonBlankRun(text, a, pos);
    if (!a.empty()) a.pop_back();  // the comma after A
    GetModeChar(text, bMode, pos);
    GetNonBlankRun(text, b, pos);
    Evaluate(as, a, i);
    Evaluate(as, b, i);
    text = op + " " + aMode + a + " " + bMode + b;
  }
}

}  // namespace skarmix
