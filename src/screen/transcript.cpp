#include "screen/transcript.h"

#include <string>

namespace skarmix {

void Transcript::Write(std::string_view text) {
  skipBreak_ = false;
  console_.Out(text);
}

void Transcript::LineBreak() {
  if (skipBreak_) {
    skipBreak_ = false;
    return;
  }
  console_.Out("\n");
}

void Transcript::ResultLine(std::string_view text) {
  console_.Out(std::string(text) + "\n");
  skipBreak_ = true;
}

}  // namespace skarmix
