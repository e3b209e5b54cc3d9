// A console that drops its output and never has a key: a headless run.
#pragma once

#include "platform/console.h"
#include "platform/headless_device.h"

namespace skarmix::test {

class NullConsole final : public Console {
 public:
  HeadlessDevice screen;
  void Out(std::string_view) override {}
  void Err(std::string_view) override {}
  bool Interactive() const override { return false; }
  bool KeyWaiting() override { return false; }
  int WaitKey() override { return KeyEsc; }
  ScreenDevice& Screen() override { return screen; }
  void PressAKey() override {}
};

}  // namespace skarmix::test
