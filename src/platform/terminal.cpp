#include "platform/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <utility>

#include "platform/key_codes.h"
#include "platform/write_all.h"

namespace skarmix {

namespace {

// The alternate screen with the cursor hidden, and back: the shell's screen
// returns as it was, the cursor shown in the terminal's own style and the
// colours reset.
constexpr std::string_view EnterBytes = "\x1b[?1049h\x1b[?25l";
constexpr std::string_view RestoreBytes = "\x1b[0 q\x1b[?25h\x1b[?1049l\x1b[0m";

constexpr int64_t FrameNs = 1'000'000'000 / 60;
constexpr int FrameMs = 17;
// KeyWaiting reads the clock only every so many calls: the full-debugging
// loop asks before every step.
constexpr int KeyWaitingCallsPerClock = 256;

int64_t Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

TerminalDevice::TerminalDevice(int fd, std::function<void()> afterStop, TerminalType type)
    : fd_(fd),
      afterStop_(std::move(afterStop)),
      cursorAddressing_(type.CursorAddressing),
      renderer_(type.Glyphs) {}

TerminalDevice::~TerminalDevice() {
  Stop();
}

void TerminalDevice::ReadSize() {
  winsize size{};
  bool known = ioctl(fd_, TIOCGWINSZ, &size) == 0;
  termRows_ = known ? size.ws_row : 0;
  termColumns_ = known ? size.ws_col : 0;
}

int TerminalDevice::TerminalRows() {
  ReadSize();
  return termRows_;
}

int TerminalDevice::TerminalColumns() {
  ReadSize();
  return termColumns_;
}

// A size of 0 is a terminal that does not tell its size: it gets the screen.
bool TerminalDevice::Fits() const {
  return (termRows_ == 0 || termRows_ >= rows_) &&
         (termColumns_ == 0 || termColumns_ >= ScreenColumns);
}

void TerminalDevice::Start(int rows) {
  rows_ = std::clamp(rows, 1, MaxScreenRows);
  if (started_) {
    renderer_.Invalidate();
    return;
  }
  if (tcgetattr(fd_, &restore_.Saved) != 0) return;  // no terminal to take over
  restore_.Fd = fd_;
  restore_.Bytes = RestoreBytes;
  ArmTerminalSignals(restore_);
  started_ = true;
  suspended_ = false;
  haveFrame_ = false;
  EnterScreen();
}

// The keys' mode, from the terminal's own.
void TerminalDevice::TakeKeys() {
  termios raw = restore_.Saved;
  // Keys one at a time and unseen; Ctrl-C and Ctrl-\ arrive as keys
  // instead of signals, while the suspend key (Ctrl-Z) still stops the job,
  // as in other full-screen programs; Enter stays 13; Ctrl-S and Ctrl-Q are
  // keys, not flow control; all eight bits come through.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cc[VINTR] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd_, TCSANOW, &raw);  // keys typed ahead still count
}

void TerminalDevice::EnterScreen() {
  TakeKeys();
  Write(EnterBytes);
  ReadSize();
  renderer_.Invalidate();
  noticeShown_ = false;
}

void TerminalDevice::Stop() {
  if (!started_) return;
  started_ = false;
  // Given up, the terminal was put back already, and is the shell's now.
  if (!suspended_) PutBack(restore_);
  DisarmTerminalSignals();
  if (afterStop_) afterStop_();
}

void TerminalDevice::Write(std::string_view bytes) {
  if (!WriteAll(fd_, bytes)) dead_ = true;
}

// Acts on the signals the handlers recorded: a resume takes the terminal
// back when the program is in the foreground again, a resize redraws.
// While the terminal is given up, each call also looks whether it is ours
// again: a shell's fg of a job that runs in the background sends no signal.
void TerminalDevice::ServiceSignals() {
  if (TakeResumed() || suspended_) {
    const bool putBack = TakePutBackByStop();
    // A terminal that is not the controlling one has no foreground group.
    const pid_t foreground = tcgetpgrp(fd_);
    const bool background = foreground >= 0 && foreground != getpgrp();
    if (background && !suspended_ && !putBack) LeaveInBackground();
    suspended_ = background;
    if (!suspended_ && started_) {
      EnterScreen();
      Show();
    } else if (!suspended_ && keysOnly_) {
      TakeKeys();
    }
  }
  if (TakeResized()) {
    ReadSize();
    renderer_.Invalidate();
    noticeShown_ = false;
    Show();
  }
}

// Continued in the background after a stop that could not be caught
// (SIGSTOP): the shell has the terminal and its own mode set, but its
// prompt would sit on the battle screen. The screen is given back as a
// caught stop gives it, the mode left as the shell set it.
void TerminalDevice::LeaveInBackground() {
  if (started_ && !WriteFromBackground(fd_, RestoreBytes)) dead_ = true;
}

void TerminalDevice::Show() {
  if (!started_ || suspended_) return;
  if (!Fits()) {
    if (!noticeShown_) Write(TooSmallNotice(rows_, termRows_, termColumns_));
    noticeShown_ = true;
    renderer_.Invalidate();
    return;
  }
  noticeShown_ = false;
  if (!haveFrame_) return;
  std::string_view bytes = renderer_.Frame(frame_, rows_, cursor_);
  if (!bytes.empty()) Write(bytes);  // one write a frame
}

void TerminalDevice::Present(const ScreenMemory& screen, const CursorState& cursor, bool now) {
  ServiceSignals();
  int64_t time = Now();
  if (!now && time - lastFrame_ < FrameNs) return;
  lastFrame_ = time;
  frame_ = screen;
  cursor_ = cursor;
  haveFrame_ = true;
  Show();
  // A paced loop may ask for keys seldom: frames read them too.
  PollInput();
}

void TerminalDevice::WaitFrameTick(const ScreenMemory& screen, const CursorState& cursor) {
  int64_t time = Now();
  if (nextTick_ == 0 || time - nextTick_ > FrameNs) {
    nextTick_ = time;  // late by more than a tick: no debt to catch up
  } else {
    timespec tick{static_cast<time_t>(nextTick_ / 1'000'000'000),
                  static_cast<long>(nextTick_ % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &tick, nullptr) == EINTR &&
           !PendingStopSignal()) {
    }
  }
  nextTick_ += FrameNs;
  Present(screen, cursor, true);
}

void TerminalDevice::Hold(int ms) {
  int64_t deadline = Now() + int64_t{ms} * 1'000'000;
  for (;;) {
    ServiceSignals();
    if (decoder_.HasKey() || PendingStopSignal() || dead_) return;
    int64_t left = deadline - Now();
    if (left <= 0) return;
    if (WaitInput(static_cast<int>((left + 999'999) / 1'000'000)) == Wake::Input) ReadInput();
  }
}

bool TerminalDevice::KeyWaiting() {
  if (decoder_.HasKey() || PendingStopSignal()) return true;
  if (--callsUntilClock_ > 0) return false;
  callsUntilClock_ = KeyWaitingCallsPerClock;
  return PollInput();
}

// Reads the terminal if it was not read in this frame tick.
bool TerminalDevice::PollInput() {
  int64_t time = Now();
  if (time - lastInput_ >= FrameNs) {
    lastInput_ = time;
    ServiceSignals();
    pollfd p{fd_, POLLIN, 0};
    if (!suspended_ && poll(&p, 1, 0) > 0) ReadInput();
  }
  return decoder_.HasKey() || dead_;
}

int TerminalDevice::ReadLoneKey() {
  if (started_) return ReadKey();
  if (tcgetattr(fd_, &restore_.Saved) != 0) return KeyEsc;
  restore_.Fd = fd_;
  restore_.Bytes = {};  // no screen to leave: the mode alone goes back
  // SIGTERM and SIGHUP put the mode back and end the program at once.
  const RawModeGuard guard(fd_, restore_.Saved);
  ArmTerminalSignals(restore_);
  keysOnly_ = true;
  suspended_ = false;
  TakeKeys();
  // Undone on every way out, a stop signal's throw included.
  struct Undo {
    TerminalDevice& device;
    ~Undo() {
      // In the background the mode is the shell's already.
      if (!device.suspended_) tcsetattr(device.fd_, TCSANOW, &device.restore_.Saved);
      DisarmTerminalSignals();
      device.keysOnly_ = false;
      device.suspended_ = false;
    }
  } undo{*this};
  return ReadKey();
}

int TerminalDevice::ReadKey() {
  for (;;) {
    if (int signal = PendingStopSignal()) throw StopRequested{signal};
    if (decoder_.HasKey()) return decoder_.NextKey();
    if (dead_) return KeyEsc;
    ServiceSignals();
    if (WaitInput(-1) == Wake::Input) ReadInput();
  }
}

// Waits up to MS milliseconds (-1: no limit) for input or one of the
// signals the device acts on. Those are blocked until ppoll lets them in,
// so that none slips in between the look at the flags and the wait. While
// the terminal is given up its input is the shell's: the wait only sleeps
// up to a frame tick, for the caller to look at the foreground again.
TerminalDevice::Wake TerminalDevice::WaitInput(int ms) {
  if (suspended_ && (ms < 0 || ms > FrameMs)) ms = FrameMs;
  const sigset_t wake = DeviceWakeSignals();
  sigset_t old;
  pthread_sigmask(SIG_BLOCK, &wake, &old);
  Wake result = Wake::Signal;
  if (!PendingStopSignal() && !ResumedOrResized()) {
    pollfd p{fd_, POLLIN, 0};
    timespec timeout{ms / 1000, (ms % 1000) * 1'000'000L};
    int n = ppoll(&p, suspended_ ? 0 : 1, ms < 0 ? nullptr : &timeout, &old);
    // A hang-up shows as input: the read finds the terminal gone.
    result = n > 0 ? Wake::Input : n == 0 ? Wake::Timeout : Wake::Signal;
    if (n < 0 && errno != EINTR) dead_ = true;
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return result;
}

// Reads what the terminal has; bytes that may begin a longer key wait a
// moment for the rest.
void TerminalDevice::ReadInput() {
  if (!ReadBytes()) return;
  while (decoder_.Partial()) {
    pollfd p{fd_, POLLIN, 0};
    int n = poll(&p, 1, EscapeWaitMs);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !ReadBytes()) decoder_.Expire();
  }
}

bool TerminalDevice::ReadBytes() {
  char buffer[256];
  ssize_t n = read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.Feed({buffer, static_cast<size_t>(n)});
    return true;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) dead_ = true;
  return false;
}

}  // namespace skarmix
