#include "interact/evaluator.h"

#include <string>

#include "asm/assembler.h"
#include "asm/expression.h"
#include "asm/text.h"
#include "platform/key_codes.h"
#include "screen/palette.h"

namespace skarmix {

void RunEvaluator(Session& session, int16_t& counter) {
  TextScreen& screen = session.screen;
  const int row = screen.Rows() / 2;
  screen.OpenWindow(10, row - 1, 70, row + 1, BoxAttr, SingleBorder, " Evaluator ");
  screen.TextAttr = BoxAttr;
  screen.Write(" Expression: ");
  const int column = screen.WhereX();
  std::string text =
      screen.InputLine(column, screen.WhereY(), 59 - column, true, false, "+-*/()", InputAttr);
  screen.CloseWindow();
  CutAt(text, '\r');
  if (text.empty()) return;

  // The assembler is long done; an evaluator of its own, with errors
  // collected, cannot disturb it and never ends the program.
  Assembler as(session.world.settings);
  as.CollectErrors = true;
  const bool ok = EvaluateExpression(as, text, 0);
  const std::string message = ok ? " Normalized value: " + text : " Error: " + as.ErrorText;
  screen.TextAttr = ok ? BoxAttr : ErrorAttr;

  const int length = static_cast<int>(message.size());
  screen.OpenWindow((80 - length) / 2 - 1, row - 1, (length + 80) / 2 + 1, row + 1, screen.TextAttr,
                    SingleBorder, " Result ");
  screen.Write(message);
  const uint8_t key = screen.WaitKey();
  // The scan code of an extended key is taken too, so that it does not
  // reach the debugger as a key of its own.
  if (key == KeyExtended) screen.WaitKey();
  if (ok && (key == 'c' || key == 'C')) counter = static_cast<int16_t>(std::stoi(text));
  screen.CloseWindow();
}

}  // namespace skarmix
