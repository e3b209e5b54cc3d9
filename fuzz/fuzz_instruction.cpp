// Arbitrary text typed as one instruction over a core cell, in a core of
// any size: either as the debugger's entry field lets it be typed, or as
// any bytes at all. An accepted line leaves a cell within the core whose
// text reads back as the same cell; a refused one leaves the cell as it was
// and gives a reason.
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/state.h"
#include "fuzz_support.h"
#include "interact/cell_text.h"
#include "interact/evaluator.h"

namespace {

// What the debugger's entry field takes: its width and its characters.
constexpr size_t FieldWidth = 22;
constexpr std::string_view FieldChars =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz, #@<-";

// TYPED as the entry field returns it: each byte taken as one of the
// characters it accepts, the line cut to its width and padded with blanks.
std::string AsTyped(std::string_view typed) {
  std::string text;
  for (char c : typed.substr(0, FieldWidth))
    text.push_back(FieldChars[static_cast<uint8_t>(c) % FieldChars.size()]);
  text.resize(FieldWidth, ' ');
  return text;
}

bool InCore(const skarmix::CoreCell& cell, const skarmix::Settings& settings) {
  return skarmix::OpCode(cell.Op) <= skarmix::SPL && cell.A <= settings.MaxAddress &&
         cell.B <= settings.MaxAddress;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace skarmix;
  fuzz::Bytes input(data, size);
  Settings settings;
  settings.MaxAddress = static_cast<int16_t>(input.Word() % MaxCoreCells);
  const bool typed = input.Byte() & 1;
  // Whatever stood in the cell before, in range or not.
  const CoreCell before{input.Byte(), input.Word(), input.Word()};
  const std::string_view rest = input.Rest();
  std::string text = typed ? AsTyped(rest) : std::string(rest);

  CoreCell cell = before;
  if (!EnterInstruction(text, cell, settings)) {
    if (!(cell == before) || text.empty()) abort();
    return 0;
  }
  if (!InCore(cell, settings)) abort();
  std::string shown = CellText(cell, settings);
  CoreCell again = before;
  if (!EnterInstruction(shown, again, settings) || !(again == cell)) abort();
  return 0;
}
