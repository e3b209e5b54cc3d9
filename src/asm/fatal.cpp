#include "asm/fatal.h"

#include <string>

#include "platform/exit.h"

namespace skarmix {

void FatalError(Console& console, std::string_view message) {
  // The console line is always ended first, which leaves an empty line when
  // the cursor already stood at the start of one.
  std::string text = "\n";
  text += message;
  text += "\nStop.\n";
  console.Err(text);
  throw ProgramExit{1};
}

}  // namespace skarmix
