#include "platform/std_console.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/exit.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/write_all.h"

namespace skarmix {

namespace {

// Raw mode for as long as the object lives, undone on every way out.
class RawMode {
 public:
  RawMode(int tty, const termios& saved, const termios& raw)
      : tty_(tty), saved_(saved), guard_(tty, saved) {
    tcsetattr(tty, TCSANOW, &raw);  // a key typed ahead still counts
  }
  ~RawMode() { tcsetattr(tty_, TCSANOW, &saved_); }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

 private:
  int tty_;
  termios saved_;
  RawModeGuard guard_;
};

// The controlling terminal when standard input is a terminal, else -1.
int OpenTerminal() {
  return isatty(STDIN_FILENO) ? open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
}

}  // namespace

StdConsole::StdConsole()
    : tty_(OpenTerminal()),
      terminal_(
          tty_, [this] { ReleaseHeld(); },
          {LocaleUsesUtf8() ? Charset::Utf8 : Charset::Ascii, EnvironmentValue("TERM") != "dumb"}),
      holdOutput_(isatty(STDOUT_FILENO)) {}

StdConsole::~StdConsole() {
  terminal_.Stop();
  if (tty_ >= 0) close(tty_);
}

// While the battle screen is up, output to a terminal would land on the
// alternate screen and be lost: it waits, in order, until Stop.
bool StdConsole::Hold(bool toErr, std::string_view text) {
  if (!holdOutput_ || !terminal_.Started()) return false;
  held_.emplace_back(toErr, text);
  return true;
}

void StdConsole::ReleaseHeld() {
  auto held = std::move(held_);
  held_.clear();
  bool outFailed = false;
  for (const auto& [toErr, text] : held) {
    if (toErr) {
      Err(text);
      continue;
    }
    // Stop also runs in destructors, where nothing may be thrown; output
    // that failed here fails again at the next write, which reports it.
    try {
      if (!outFailed) Out(text);
    } catch (const OutputFailed&) {
      outFailed = true;
    }
  }
}

void StdConsole::Out(std::string_view text) {
  if (text.empty() || Hold(false, text)) return;
  streams_.Out(text);
  atLineStart_ = text.back() == '\n';
}

void StdConsole::Err(std::string_view text) {
  if (text.empty() || Hold(true, text)) return;
  streams_.Err(text);
  atLineStart_ = text.back() == '\n';
}

bool StdConsole::KeyWaiting() {
  // Keys typed during a battle are read once the battle screen puts the
  // terminal in raw mode; until then only the rest of a key read is waiting.
  return terminal_.KeyBuffered();
}

int StdConsole::WaitKey() {
  return tty_ < 0 ? KeyEsc : ReadRawKey();
}

// Reads one key in raw mode, restoring the terminal mode at once.
int StdConsole::ReadRawKey() {
  termios saved{};
  if (tcgetattr(tty_, &saved) != 0) return KeyEsc;
  termios raw = saved;
  // A key at a time, unseen; Ctrl-C is a key too, so no signal can leave
  // the terminal in this mode.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL);  // Enter stays 13
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  RawMode rawMode(tty_, saved, raw);
  return terminal_.ReadKey();
}

void StdConsole::PressAKey() {
  if (tty_ < 0) return;
  WriteAll(tty_, atLineStart_ ? "<Press a key>" : "\r\n<Press a key>");
  if (WaitKey() == 0) WaitKey();  // an extended key is read whole
  WriteAll(tty_, "\r\x1b[K");
  atLineStart_ = true;
}

}  // namespace skarmix
