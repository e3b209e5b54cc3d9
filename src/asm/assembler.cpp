#include "asm/assembler.h"

namespace skarmix {

Assembler::Assembler(World& world, Console& console)
    : world(world),
      console(console),
      SourceLines(SourceLineCount),
      ShownLines(SourceLineCount),
      SymbolTable(SourceLineCount) {}

}  // namespace skarmix
