// A screen device for in-process screen tests: keys come from a script, the
// frames it is shown are counted, and the last cursor is kept. Once the
// script is used up every wait answers Esc, as a headless run does; a
// dialog that keeps asking long after that is caught as a hang.
#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/screen_device.h"

namespace skarmix::test {

class FakeTerminal final : public ScreenDevice {
 public:
  std::deque<int> keys;
  int rows = 25;
  int columns = 80;
  int frames = 0;
  int ticks = 0;
  int started = 0;  // rows given to Start, 0 when stopped
  int readsPastScript = 0;
  CursorState cursor;
  ScreenMemory shown;  // the screen as last presented, as a key wait sees it
  // With recordWaits set, the screen as each key read saw it, in order.
  bool recordWaits = false;
  std::vector<ScreenMemory> waits;

  // Scripts KEYS: single codes; 0 followed by a scan code for an extended key.
  void Type(std::initializer_list<int> codes) { keys.insert(keys.end(), codes); }
  void Type(std::string_view text) {
    for (char c : text) keys.push_back(static_cast<unsigned char>(c));
  }

  bool Interactive() const override { return true; }
  int TerminalRows() override { return rows; }
  int TerminalColumns() override { return columns; }
  void Start(int r) override { started = r; }
  void Stop() override { started = 0; }
  void Present(const ScreenMemory& screen, const CursorState& c, bool) override {
    ++frames;
    cursor = c;
    shown = screen;
  }
  void WaitFrameTick(const ScreenMemory& screen, const CursorState& c) override {
    ++ticks;
    Present(screen, c, true);
  }
  void Hold(int) override {}
  bool KeyWaiting() override { return !keys.empty(); }
  int ReadKey() override {
    if (recordWaits) waits.push_back(shown);
    if (keys.empty()) {
      if (++readsPastScript > 10000) throw std::runtime_error("waits for keys without end");
      return KeyEsc;
    }
    int key = keys.front();
    keys.pop_front();
    return key;
  }
};

}  // namespace skarmix::test
