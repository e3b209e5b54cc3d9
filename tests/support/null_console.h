// A console that drops its output and never has a key: a headless run.
#pragma once

#include "platform/console.h"

namespace skarmix::test {

class NullConsole final : public Console {
 public:
  void Out(std::string_view) override {}
  void Err(std::string_view) override {}
  bool Interactive() const override { return false; }
  bool KeyWaiting() override { return false; }
  int WaitKey() override { return KeyEsc; }
  void PressAKey() override {}
};

}  // namespace skarmix::test
