// Arbitrary text as an expression for the debugger's evaluator, with the
// errors collected, in a core of any size: a value within the core that
// evaluates to itself, or an error recorded with the text left alone;
// never a crash and never the end of the program.
#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <string>

#include "asm/assembler.h"
#include "asm/expression.h"
#include "fuzz_support.h"

namespace {

bool IsNumber(const std::string& text) {
  return !text.empty() && text.size() <= 4 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace skarmix;
  // The evaluator reads only the settings; one world serves every input.
  static const auto world = std::make_unique<World>();
  fuzz::Bytes input(data, size);
  world->settings.MaxAddress = static_cast<int16_t>(input.Word() % MaxCoreCells);
  const std::string original(input.Rest());

  Assembler as(world->settings);
  as.CollectErrors = true;
  std::string text = original;
  if (!EvaluateExpression(as, text, 0)) {
    if (as.EvalOk || as.ErrorText.empty() || text != original) abort();
    return 0;
  }
  if (!as.EvalOk || !IsNumber(text) || std::stoi(text) > world->settings.MaxAddress) abort();
  // A value in the core is its own normal form.
  std::string value = text;
  if (!EvaluateExpression(as, value, 0) || value != text) abort();
  return 0;
}
