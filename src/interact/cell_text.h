// The 18-character text of a core cell, as the core dump file and the
// debugger's watch point window write it.
#pragma once

#include <string>

#include "engine/cell.h"
#include "engine/state.h"

namespace skarmix {

// A field as the user reads it: values above MaxAddress div 2 are shown as
// negative numbers (f - CoreSize).
int SignedField(uint16_t field, const Settings& settings);

// "MOV #    0 ,@   -1": name, blank, A mode and A-field in 5 columns,
// blank, comma, B mode and B-field in 5 columns.
std::string CellText(const CoreCell& cell, const Settings& settings);

}  // namespace skarmix
