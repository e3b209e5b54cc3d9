// The four statement passes that turn the lines of a warrior file into cells.
// Each runs over lines 0..lastLine, skipping lines with no working text, and
// rewrites the working text of the others:
//
//   after LabelPass     mov 0, 1          (comment and label gone)
//   after ExpandPass    MOV 0, 1          (symbols replaced, defaults added)
//   after EvaluatePass  MOV $0 $1         (values in 0..MaxAddress; the listing)
//
// EncodePass then appends the cells to the code buffer.
#pragma once

#include "asm/assembler.h"

namespace skarmix {

// The most ExpandPass rounds of a whole run, both warriors together.
inline constexpr int MaxExpansionRounds = 63;

void LabelPass(Assembler& as, int lastLine);
// One round of expansion; true when some line changed, and another is due.
bool ExpandPass(Assembler& as, int lastLine);
void EvaluatePass(Assembler& as, int lastLine);
void EncodePass(Assembler& as, int lastLine);

}  // namespace skarmix
