// The round robin's console: the standard streams and no keyboard. Nothing
// it runs ever waits for a key (a warning does not stop for one).
#pragma once

#include "platform/console.h"
#include "platform/headless_device.h"
#include "platform/std_streams.h"

namespace skarmix {

class HillConsole final : public Console {
 public:
  void Out(std::string_view text) override { streams_.Out(text); }
  void Err(std::string_view text) override { streams_.Err(text); }
  bool Interactive() const override { return false; }
  bool KeyWaiting() override { return false; }
  int WaitKey() override { return KeyEsc; }
  void PressAKey() override {}
  ScreenDevice& Screen() override { return headless_; }
  // Standard output's reader went away (EPIPE).
  bool OutputClosed() const { return streams_.OutputClosed(); }

 private:
  StdStreams streams_;
  HeadlessDevice headless_;
};

}  // namespace skarmix
