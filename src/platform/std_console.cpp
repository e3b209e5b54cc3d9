#include "platform/std_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/exit.h"
#include "platform/key_codes.h"
#include "platform/process.h"
#include "platform/write_all.h"

namespace skarmix {

namespace {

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
  return tty_ < 0 ? KeyEsc : terminal_.ReadLoneKey();
}

void StdConsole::PressAKey() {
  if (tty_ < 0) return;
  WriteAll(tty_, atLineStart_ ? "<Press a key>" : "\r\n<Press a key>");
  if (WaitKey() == KeyExtended) WaitKey();  // an extended key is read whole
  WriteAll(tty_, "\r\x1b[K");
  atLineStart_ = true;
}

}  // namespace skarmix
