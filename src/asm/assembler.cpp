/*
 * Sizes the line and symbol tables up front, so indexes below SourceLineCount are valid.
 */
#include "asm/assembler.h"

namespace skarmix {

Assembler::Assembler(const Settings& settings)
    : settings(settings),
      SourceLines(SourceLineCount),
      ShownLines(SourceLineCount),
      Settled(SourceLineCount),
      SymbolTable(SourceLineCount) {}

}  // namespace skarmix
