// Console text of a battle as a stream of lines: what the screen shows,
// written so that a redirected output reads the same. Each line reaches the
// console whole, in one piece, so that a stream cut short holds whole lines.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace skarmix {

class Transcript {
 public:
  explicit Transcript(Console& console) : console_(console) {}

  void Write(std::string_view text);
  void LineBreak();
  // A round's result. On the screen the cursor returns to the start of the
  // result's line, so the next line break only steps below it: the stream
  // ends the line now and lets that line break pass.
  void ResultLine(std::string_view text);
  // The console the transcript writes to, for what needs one beside it.
  Console& console() { return console_; }
  // A cleared screen starts on a fresh line, as the stream already does.
  void ClearScreen() { skipBreak_ = false; }

 private:
  Console& console_;
  std::string line_;  // the text of the line not yet ended
  bool skipBreak_ = false;
};

}  // namespace skarmix
