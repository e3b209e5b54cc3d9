#include "asm/assembler.h"

namespace skarmix {

Assembler::Assembler(World& world, Console& console)
    : world(world),
      console(console),
      SourceLines(SourceLineCount),
      ShownLines(SourceLineCount),
      Settled(SourceLineCount),
      SymbolTable(SourceLineCount) {}

}  // namespace skarmix
