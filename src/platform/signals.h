// Every signal handler of the program. A handler only records its signal
// or puts the terminal back; the run loops, key waits and the terminal
// device act on what was recorded.
//
// Signals that ask the program to stop (SIGINT, SIGTERM, SIGHUP) end a
// battle the way Esc does: the program writes what it has, and then ends
// with the signal's own status.
#pragma once

#include <signal.h>
#include <termios.h>

#include <exception>
#include <string_view>

namespace skarmix {

// Installs the recording handler for the stop signals that are not ignored.
void CatchStopSignals();
// The stop signal received, or 0.
int PendingStopSignal();
// Ends the process by SIGNAL with its default action (the status a shell
// expects); returns only if the signal does not end the process.
void EndBySignal(int signal);

// Thrown where a stop signal is noticed while the program waits for a key.
struct StopRequested : std::exception {
  explicit StopRequested(int signal) : Signal(signal) {}
  const char* what() const noexcept override { return "a stop signal came"; }
  int Signal;
};

// How to put a terminal back as it was: BYTES written to FD, then its
// SAVED mode. BYTES must outlive the handlers armed with it.
struct TerminalRestore {
  int Fd = -1;
  termios Saved{};
  std::string_view Bytes;
};
// Async-signal-safe.
void PutBack(const TerminalRestore& restore);

// While the battle screen has the terminal: a fatal signal (SIGQUIT,
// SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) puts it back, then takes its
// course; a stop from outside (SIGTSTP) puts it back and stops the process
// as by default; a continue (SIGCONT) and a resize (SIGWINCH) are recorded.
// Armed before the terminal is changed, so that no way out leaves it
// changed; only one terminal can be armed at a time.
void ArmTerminalSignals(const TerminalRestore& restore);
void DisarmTerminalSignals();
// A continue or a resize recorded since the last look; each look clears it.
bool TakeResumed();
bool TakeResized();
// A continue or a resize waits to be taken.
bool ResumedOrResized();
// The signals that end a wait of the terminal device: the stop signals and
// those recorded for it.
sigset_t DeviceWakeSignals();

// While a key is read in raw mode outside the battle screen: SIGTERM and
// SIGHUP put back TTY's SAVED mode and end the process at once.
class RawModeGuard {
 public:
  RawModeGuard(int tty, const termios& saved);
  ~RawModeGuard();
  RawModeGuard(const RawModeGuard&) = delete;
  RawModeGuard& operator=(const RawModeGuard&) = delete;

 private:
  void (*previous_[2])(int);
};

}  // namespace skarmix
