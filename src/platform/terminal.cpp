#include "platform/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <iterator>
#include <utility>

#include "platform/key_codes.h"
#include "platform/signals.h"

namespace skarmix {

namespace {

// The alternate screen with the cursor hidden, and back: the shell's screen
// returns as it was, the cursor shown in the terminal's own style and the
// colours reset.
constexpr std::string_view EnterBytes = "\x1b[?1049h\x1b[?25l";
constexpr std::string_view RestoreBytes = "\x1b[0 q\x1b[?25h\x1b[?1049l\x1b[0m";

constexpr int64_t FrameNs = 1'000'000'000 / 60;
// KeyWaiting reads the clock only every so many calls: the full-debugging
// loop asks before every step.
constexpr int KeyWaitingCallsPerClock = 256;

int64_t Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// What the signal handlers need to put the terminal back; a handler can
// reach nothing else. Set before armed, read only while armed.
volatile std::sig_atomic_t armed = 0;
int armedFd = -1;
termios armedSaved{};
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t resumed = 0;

// Signals that end the program without a word to it: the terminal is put
// back in the handler, then the signal takes its course.
constexpr int FatalSignals[] = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int HandledSignals[] = {SIGQUIT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,
                                  SIGABRT, SIGTSTP, SIGCONT, SIGWINCH};
struct sigaction previousActions[std::size(HandledSignals)];

struct sigaction& PreviousAction(int signal) {
  size_t i = 0;
  while (HandledSignals[i] != signal) ++i;
  return previousActions[i];
}

// Async-signal-safe: a write and a tcsetattr.
void PutBack(int fd, const termios& saved) {
  WriteAll(fd, RestoreBytes);
  tcsetattr(fd, TCSANOW, &saved);
}

extern "C" void OnFatalSignal(int signal, siginfo_t* info, void*) {
  int savedErrno = errno;
  if (armed) PutBack(armedFd, armedSaved);
  armed = 0;
  sigaction(signal, &PreviousAction(signal), nullptr);
  // A fault comes again when its instruction runs again, and finds the
  // previous handler with its own details; a signal sent is sent again.
  if (info->si_code <= 0) raise(signal);
  errno = savedErrno;
}

// Ctrl-Z from outside (kill -TSTP): the terminal goes back to the shell,
// the process stops as by default, and when continued the device takes the
// terminal again at its next chance.
extern "C" void OnSuspend(int) {
  int savedErrno = errno;
  if (armed) PutBack(armedFd, armedSaved);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  struct sigaction mine {};
  sigaction(SIGTSTP, &stop, &mine);
  sigset_t set, old;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, &old);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  resumed = 1;
  errno = savedErrno;
}

extern "C" void OnContinue(int) {
  resumed = 1;
}

extern "C" void OnResize(int) {
  resized = 1;
}

// The handlers are in place before the terminal is changed, so that no way
// out leaves it changed.
void Arm(int fd, const termios& saved) {
  armedFd = fd;
  armedSaved = saved;
  armed = 1;
  for (size_t i = 0; i < std::size(HandledSignals); ++i) {
    int signal = HandledSignals[i];
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    bool fatal = std::find(std::begin(FatalSignals), std::end(FatalSignals), signal) !=
                 std::end(FatalSignals);
    if (fatal) {
      action.sa_sigaction = OnFatalSignal;
      action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    } else {
      // No SA_RESTART: a wait for a key wakes to redraw.
      action.sa_handler = signal == SIGTSTP ? OnSuspend : signal == SIGCONT ? OnContinue : OnResize;
    }
    sigaction(signal, nullptr, &previousActions[i]);
    // A signal the program was told to ignore stays ignored.
    if (fatal && previousActions[i].sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

void Disarm() {
  armed = 0;
  for (size_t i = 0; i < std::size(HandledSignals); ++i)
    sigaction(HandledSignals[i], &previousActions[i], nullptr);
  resized = 0;
  resumed = 0;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      // A terminal left non-blocking by another program is waited for a
      // while; one that takes nothing in that time is as good as gone.
      pollfd p{fd, POLLOUT, 0};
      if (errno == EAGAIN && poll(&p, 1, 1000) > 0) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

TerminalDevice::TerminalDevice(int fd, std::function<void()> afterStop)
    : fd_(fd), afterStop_(std::move(afterStop)) {}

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
  if (tcgetattr(fd_, &saved_) != 0) return;  // no terminal to take over
  Arm(fd_, saved_);
  started_ = true;
  suspended_ = false;
  haveFrame_ = false;
  resized = 0;
  resumed = 0;
  EnterScreen();
}

void TerminalDevice::EnterScreen() {
  termios raw = saved_;
  // Keys one at a time and unseen; Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys
  // instead of signals; Enter stays 13; Ctrl-S and Ctrl-Q are keys, not flow
  // control; all eight bits come through.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd_, TCSANOW, &raw);  // keys typed ahead still count
  Write(EnterBytes);
  ReadSize();
  renderer_.Invalidate();
  noticeShown_ = false;
}

void TerminalDevice::Stop() {
  if (!started_) return;
  started_ = false;
  PutBack(fd_, saved_);
  Disarm();
  if (afterStop_) afterStop_();
}

void TerminalDevice::Write(std::string_view bytes) {
  if (!WriteAll(fd_, bytes)) dead_ = true;
}

// Acts on the signals the handlers recorded: a resume takes the terminal
// back when the program is in the foreground again, a resize redraws.
void TerminalDevice::ServiceSignals() {
  if (resumed) {
    resumed = 0;
    pid_t foreground = tcgetpgrp(fd_);
    suspended_ = foreground >= 0 && foreground != getpgrp();
    if (started_ && !suspended_) {
      EnterScreen();
      Show();
    }
  }
  if (resized) {
    resized = 0;
    ReadSize();
    renderer_.Invalidate();
    noticeShown_ = false;
    Show();
  }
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
    if (poll(&p, 1, 0) > 0) ReadInput();
  }
  return decoder_.HasKey() || dead_;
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
// so that none slips in between the look at the flags and the wait.
TerminalDevice::Wake TerminalDevice::WaitInput(int ms) {
  sigset_t wake, old;
  sigemptyset(&wake);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&wake, signal);
  pthread_sigmask(SIG_BLOCK, &wake, &old);
  Wake result = Wake::Signal;
  if (!PendingStopSignal() && !resized && !resumed) {
    pollfd p{fd_, POLLIN, 0};
    timespec timeout{ms / 1000, (ms % 1000) * 1'000'000L};
    int n = ppoll(&p, 1, ms < 0 ? nullptr : &timeout, &old);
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
