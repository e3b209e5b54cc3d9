// The console of the running program: standard output and error, and the
// controlling terminal when there is one.
#pragma once

#include "platform/console.h"
#include "platform/headless_device.h"

namespace skarmix {

class StdConsole final : public Console {
 public:
  StdConsole();
  ~StdConsole() override;
  StdConsole(const StdConsole&) = delete;
  StdConsole& operator=(const StdConsole&) = delete;

  void Out(std::string_view text) override;
  void Err(std::string_view text) override;
  bool Interactive() const override { return tty_ >= 0; }
  bool KeyWaiting() override;
  int WaitKey() override;
  void PressAKey() override;
  ScreenDevice& Screen() override { return headless_; }

 private:
  int ReadRawKey();
  void Flush();

  HeadlessDevice headless_;
  int tty_ = -1;  // the controlling terminal, or -1 when headless
  bool atLineStart_ = true;
  int pendingScan_ = -1;  // the scan code still owed after a 0
};

}  // namespace skarmix
