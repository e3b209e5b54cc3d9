#include "asm/fatal.h"

#include "platform/exit.h"

namespace skarmix {

std::string FatalText(std::string_view message) {
  // The console line is always ended first, which leaves an empty line when
  // the cursor already stood at the start of one.
  std::string text = "\n";
  text += message;
  text += "\nStop.\n";
  return text;
}

void FatalError(Console& console, std::string_view message) {
  console.Err(FatalText(message));
  throw ProgramExit{1};
}

}  // namespace skarmix
