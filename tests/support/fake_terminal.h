// A screen device for in-process screen tests: keys come from a script, the
// frames it is shown are counted, and the last cursor is kept. Once the
// script is used up every wait answers Esc, as a headless run does; a
// dialog that keeps asking long after that is caught as a hang.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/screen_device.h"

namespace skarmix::test {

class FakeTerminal final : public ScreenDevice {
 public:
  static constexpr int Pause = -1;  // in KEYS: see Later
  std::deque<int> keys;
  int rows = 25;
  int columns = 80;
  int frames = 0;
  int ticks = 0;
  int started = 0;  // rows given to Start, 0 when stopped
  int readsPastScript = 0;
  bool dumb = false;  // TERM=dumb
  CursorState cursor;
  ScreenMemory shown;  // the screen as last presented, as a key wait sees it
  // Called with the screen shown whenever a key is read, before the read.
  std::function<void(const ScreenMemory&)> onRead;
  // Called whenever the program looks for a waiting key, before the look.
  std::function<void()> onPoll;

  // Scripts KEYS: single codes; 0 followed by a scan code for an extended key.
  void Type(std::initializer_list<int> codes) { keys.insert(keys.end(), codes); }
  void Type(std::string_view text) {
    for (char c : text) keys.push_back(static_cast<unsigned char>(c));
  }
  // The keys typed after this come once the program waits for a key, as a
  // user types when the screen asks: no poll or flush before sees them.
  void Later() { keys.push_back(Pause); }

  bool Interactive() const override { return true; }
  bool CursorAddressing() const override { return !dumb; }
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
  bool KeyWaiting() override {
    if (onPoll) onPoll();
    return !keys.empty() && keys.front() != Pause;
  }
  int ReadKey() override {
    while (!keys.empty() && keys.front() == Pause) keys.pop_front();
    if (onRead) onRead(shown);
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
