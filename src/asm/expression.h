// Arithmetic on argument texts: decimal numbers, + - * /, unary signs and
// parentheses, computed in 16-bit arithmetic and brought into the core.
#pragma once

#include <cstdint>
#include <string>

#include "asm/assembler.h"

namespace skarmix {

// Brings VALUE into 0..coreSize-1 (its remainder modulo coreSize).
void NormaliseAddress(int16_t& value, int coreSize);

// Replaces TEXT by its value as decimal digits in 0..MaxAddress. Errors go
// to SourceError with LINEINDEX; in the collecting mode the first one is
// recorded, EvalOk cleared, TEXT left alone and false returned.
bool EvaluateExpression(Assembler& as, std::string& text, int lineIndex);

}  // namespace skarmix
