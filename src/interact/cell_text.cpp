#include "interact/cell_text.h"

#include <cstdio>

namespace skarmix {

int SignedField(uint16_t field, const Settings& settings) {
  return field > settings.HalfAddress() ? field - settings.CoreSize() : field;
}

std::string CellText(const CoreCell& cell, const Settings& settings) {
  // The code nibble can hold 11-15 only in a cell no load or step writes;
  // the name table covers up to END, and anything above shows as "???".
  unsigned code = OpCode(cell.Op);
  std::string_view name = code < OpNames.size() ? OpNames[code] : "???";
  char text[32];
  std::snprintf(text, sizeof text, "%.3s %c%5d ,%c%5d", name.data(), ModeChars[AMode(cell.Op)],
                SignedField(cell.A, settings), ModeChars[BMode(cell.Op)],
                SignedField(cell.B, settings));
  return text;
}

}  // namespace skarmix
