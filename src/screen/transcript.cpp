/*
 * Gathers text until a line break sends it on, dropping a break that directly follows a result.
 */
#include "screen/transcript.h"

#include <string>

namespace skarmix {

void Transcript::Write(std::string_view text) {
  skipBreak_ = false;
  line_ += text;
}

void Transcript::LineBreak() {
  if (skipBreak_) {
    skipBreak_ = false;
    return;
  }
  line_ += '\n';
  console_.Out(line_);
  line_.clear();
}

void Transcript::ResultLine(std::string_view text) {
  Write(text);
  LineBreak();
  // Set last, because Write clears it.
  skipBreak_ = true;
}

}  // namespace skarmix
