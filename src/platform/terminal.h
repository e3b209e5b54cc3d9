// The screen device on a real terminal (xterm, tmux): raw keys, the
// alternate screen, frames drawn by the renderer, and the terminal put back
// as it was on every way out, signals included (their handlers are in
// signals.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/keys.h"
#include "platform/renderer.h"
#include "platform/screen_device.h"
#include "platform/signals.h"

namespace skarmix {

// What the environment says of the terminal: the character set its locale
// takes, and whether it can place its cursor at all (not for TERM=dumb).
struct TerminalType {
  Charset Glyphs = Charset::Utf8;
  bool CursorAddressing = true;
};

class TerminalDevice final : public ScreenDevice {
 public:
  // FD: the open terminal, not owned. AFTER_STOP runs each time Stop has put
  // the terminal back, so that output held meanwhile can follow.
  explicit TerminalDevice(int fd, std::function<void()> afterStop = {}, TerminalType type = {});
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  bool Interactive() const override { return true; }
  bool CursorAddressing() const override { return cursorAddressing_; }
  int TerminalRows() override;
  int TerminalColumns() override;

  // Only one device at a time can be started in a process: the signal
  // handlers that put the terminal back know a single one.
  void Start(int rows) override;
  void Stop() override;
  bool Started() const { return started_; }

  void Present(const ScreenMemory& screen, const CursorState& cursor, bool now) override;
  void WaitFrameTick(const ScreenMemory& screen, const CursorState& cursor) override;
  void Hold(int ms) override;

  bool KeyWaiting() override;
  // Blocks until a key. A stop signal throws StopRequested; a resize or a
  // resume redraws the last frame and the wait goes on. A terminal that is
  // gone answers Esc.
  int ReadKey() override;
  // One key read as ReadKey reads it, outside the battle screen: the
  // terminal takes the keys' mode for the wait only, gives its own mode
  // back on a stop and takes the keys' mode again on return.
  int ReadLoneKey();
  // A key is decoded already; reads nothing.
  bool KeyBuffered() const { return decoder_.HasKey(); }

  // Bytes of all frames sent, for measuring.
  uint64_t BytesSent() const { return renderer_.BytesSent(); }

 private:
  enum class Wake { Input, Signal, Timeout };
  void TakeKeys();
  void EnterScreen();
  void LeaveInBackground();
  void Show();
  void ServiceSignals();
  bool PollInput();
  void ReadInput();
  bool ReadBytes();
  Wake WaitInput(int ms);
  void Write(std::string_view bytes);
  bool Fits() const;
  void ReadSize();

  int fd_;
  std::function<void()> afterStop_;
  bool cursorAddressing_;
  TerminalRestore restore_;  // the terminal as it was before Start
  bool started_ = false;
  bool keysOnly_ = false;   // in ReadLoneKey: the keys' mode without the screen
  bool dead_ = false;       // the terminal is gone: reads fail or hang up
  bool suspended_ = false;  // continued in the background: the shell has the terminal
  int rows_ = 25;
  int termRows_ = 0, termColumns_ = 0;  // 0 when the terminal does not say
  bool noticeShown_ = false;

  // The last frame the program presented, for redraws.
  ScreenMemory frame_;
  CursorState cursor_;
  bool haveFrame_ = false;
  Renderer renderer_;

  KeyDecoder decoder_;
  int64_t lastFrame_ = 0;    // monotonic nanoseconds
  int64_t nextTick_ = 0;     // the frame tick WaitFrameTick waits for
  int64_t lastInput_ = 0;    // the last look at the terminal for keys
  int callsUntilClock_ = 0;  // KeyWaiting calls until the clock is read
};

}  // namespace skarmix
