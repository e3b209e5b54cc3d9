// One line of progress on standard error, redrawn in place. It is shown only
// when standard error is a terminal; elsewhere every call does nothing, so
// that logs and pipes get no carriage returns.
#pragma once

#include <string_view>

namespace skarmix {

class StatusLine {
 public:
  StatusLine();
  ~StatusLine() { Erase(); }
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;

  bool Shown() const { return terminal_; }
  // Replaces the line with TEXT (control characters are the caller's care).
  void Show(std::string_view text);
  // Leaves the line empty, with the cursor at its start.
  void Erase();

 private:
  bool terminal_;
  bool drawn_ = false;
};

}  // namespace skarmix
