// The console of the running program: standard output and error, and the
// controlling terminal when there is one.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/headless_device.h"
#include "platform/std_streams.h"
#include "platform/terminal.h"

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
  ScreenDevice& Screen() override {
    return tty_ >= 0 ? static_cast<ScreenDevice&>(terminal_) : headless_;
  }
  // Standard output's reader went away (EPIPE).
  bool OutputClosed() const { return streams_.OutputClosed(); }

 private:
  bool Hold(bool toErr, std::string_view text);
  void ReleaseHeld();

  StdStreams streams_;  // first: the streams are held before any file is opened
  HeadlessDevice headless_;
  int tty_ = -1;  // the controlling terminal, or -1 when headless
  TerminalDevice terminal_;
  bool holdOutput_;                                 // standard output is a terminal
  std::vector<std::pair<bool, std::string>> held_;  // (to standard error, text)
  bool atLineStart_ = true;
};

}  // namespace skarmix
