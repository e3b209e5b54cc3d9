// The screen device of a run without a terminal: nothing is shown, no key
// is ever waiting and a wait for a key answers Esc at once. A stop signal
// shows as a waiting key, so that the run loops look and end the battle.
#pragma once

#include "platform/key_codes.h"
#include "platform/screen_device.h"
#include "platform/signals.h"

namespace skarmix {

class HeadlessDevice : public ScreenDevice {
 public:
  bool Interactive() const override { return false; }
  int TerminalRows() override { return 0; }
  int TerminalColumns() override { return 0; }
  void Start(int) override {}
  void Stop() override {}
  void Present(const ScreenMemory&, const CursorState&, bool) override {}
  void WaitFrameTick(const ScreenMemory&, const CursorState&) override {}
  void Hold(int) override {}
  bool KeyWaiting() override { return PendingStopSignal() != 0; }
  int ReadKey() override {
    if (int signal = PendingStopSignal()) throw StopRequested{signal};
    return KeyEsc;
  }
};

}  // namespace skarmix
