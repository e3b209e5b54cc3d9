#include "platform/signals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <iterator>

#include "platform/write_all.h"

namespace skarmix {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RecordStop(int signal) {
  stopSignal = signal;
}

// Blocks or unblocks (HOW) SIGNAL; returns the mask as it was.
sigset_t ChangeMask(int how, int signal) {
  sigset_t set, old;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(how, &set, &old);
  return old;
}

// What the terminal's handlers need to put it back; a handler can reach
// nothing else. Set before armed, read only while armed.
volatile std::sig_atomic_t armed = 0;
TerminalRestore armedRestore;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t resumed = 0;
volatile std::sig_atomic_t putBackByStop = 0;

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

extern "C" void OnFatalSignal(int signal, siginfo_t* info, void*) {
  int savedErrno = errno;
  if (armed) PutBack(armedRestore);
  armed = 0;
  sigaction(signal, &PreviousAction(signal), nullptr);
  // A fault comes again when its instruction runs again, and finds the
  // previous handler with its own details; a signal sent is sent again.
  if (info->si_code <= 0) raise(signal);
  errno = savedErrno;
}

// Ctrl-Z, or kill -TSTP: the terminal goes back to the shell, the process
// stops as by default, and when continued the device takes the terminal
// again at its next chance.
extern "C" void OnSuspend(int) {
  int savedErrno = errno;
  // When the program runs under a script, the shell may see the script
  // stop first and take the terminal back: this process is then in the
  // background, where putting the terminal back would stop it for SIGTTOU
  // and the stop below would come after the shell's fg.
  const sigset_t beforeTtou = ChangeMask(SIG_BLOCK, SIGTTOU);
  if (armed) PutBack(armedRestore);
  sigprocmask(SIG_SETMASK, &beforeTtou, nullptr);
  putBackByStop = 1;
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  struct sigaction mine {};
  sigaction(SIGTSTP, &stop, &mine);
  const sigset_t old = ChangeMask(SIG_UNBLOCK, SIGTSTP);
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

// The terminal mode to put back should the program be ended by a signal
// while it reads a key in raw mode.
int rawTty = -1;
termios rawSaved{};
constexpr int EndingSignals[] = {SIGTERM, SIGHUP};

extern "C" void RestoreAndEnd(int signal) {
  if (rawTty >= 0) tcsetattr(rawTty, TCSANOW, &rawSaved);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = RecordStop;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked wait for a key returns, so the stop is seen.
  action.sa_flags = 0;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal ignored from the start, as nohup and background jobs have
    // it, stays ignored.
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

int PendingStopSignal() {
  return stopSignal;
}

void EndBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal);
}

bool WriteFromBackground(int fd, std::string_view bytes) {
  const sigset_t old = ChangeMask(SIG_BLOCK, SIGTTOU);
  const bool written = WriteAll(fd, bytes);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return written;
}

// A write and a tcsetattr.
void PutBack(const TerminalRestore& restore) {
  WriteAll(restore.Fd, restore.Bytes);
  tcsetattr(restore.Fd, TCSANOW, &restore.Saved);
}

void ArmTerminalSignals(const TerminalRestore& restore) {
  armedRestore = restore;
  armed = 1;
  resized = 0;
  resumed = 0;
  putBackByStop = 0;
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

void DisarmTerminalSignals() {
  armed = 0;
  for (size_t i = 0; i < std::size(HandledSignals); ++i)
    sigaction(HandledSignals[i], &previousActions[i], nullptr);
  resized = 0;
  resumed = 0;
}

bool TakeResumed() {
  const bool was = resumed;
  resumed = 0;
  return was;
}

bool TakeResized() {
  const bool was = resized;
  resized = 0;
  return was;
}

bool TakePutBackByStop() {
  const bool was = putBackByStop;
  putBackByStop = 0;
  return was;
}

bool ResumedOrResized() {
  return resumed || resized;
}

sigset_t DeviceWakeSignals() {
  sigset_t wake;
  sigemptyset(&wake);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&wake, signal);
  return wake;
}

RawModeGuard::RawModeGuard(int tty, const termios& saved) {
  static_assert(std::size(EndingSignals) == std::size(decltype(previous_){}));
  rawSaved = saved;
  rawTty = tty;
  for (size_t i = 0; i < std::size(EndingSignals); ++i)
    previous_[i] = std::signal(EndingSignals[i], RestoreAndEnd);
}

RawModeGuard::~RawModeGuard() {
  rawTty = -1;
  for (size_t i = 0; i < std::size(EndingSignals); ++i) std::signal(EndingSignals[i], previous_[i]);
}

}  // namespace skarmix
