// The debugger's expression evaluator and the entry of one instruction.
#pragma once

#include <cstdint>
#include <string>

#include "interact/session.h"

namespace skarmix {

// The evaluator window (debugger key E): reads an expression, shows its
// normalised value or the error; when the user answers the value with c or
// C, COUNTER takes it.
void RunEvaluator(Session& session, int16_t& counter);

// Parses TEXT as one instruction into CELL. False, with TEXT replaced by the
// reason, when it is not a valid instruction; CELL is then unchanged.
bool EnterInstruction(std::string& text, CoreCell& cell, const Settings& settings);

}  // namespace skarmix
