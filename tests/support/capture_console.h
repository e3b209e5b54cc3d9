// A console for in-process tests: output is kept in strings, keys come from a
// list given by the test, and once the list is empty it acts headless.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless_device.h"

namespace skarmix::test {

class CaptureConsole final : public Console {
 public:
  HeadlessDevice screen;
  // The battle screen's device: the headless one unless a test gives
  // another, such as a fake terminal with scripted keys.
  ScreenDevice* device = &screen;
  std::string out;
  std::vector<std::string> outPieces;  // OUT as it came, one entry per write
  std::string err;
  std::deque<int> keys;
  int prompts = 0;  // PressAKey calls

  void Out(std::string_view text) override {
    out += text;
    outPieces.emplace_back(text);
  }
  void Err(std::string_view text) override { err += text; }
  bool Interactive() const override { return false; }
  bool KeyWaiting() override { return !keys.empty(); }
  int WaitKey() override {
    if (keys.empty()) return KeyEsc;
    int k = keys.front();
    keys.pop_front();
    return k;
  }
  ScreenDevice& Screen() override { return *device; }
  void PressAKey() override { ++prompts; }
};

}  // namespace skarmix::test
