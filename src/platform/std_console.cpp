#include "platform/std_console.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace skarmix {

namespace {

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // a closed terminal loses the prompt, nothing more
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
}

// Bytes that follow an Esc within this time belong to one escape sequence.
constexpr int EscapeWaitMs = 25;

bool ByteWithin(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) > 0 && (p.revents & POLLIN);
}

// Scan codes of the extended keys, by the final byte of their sequence.
int ScanCodeOf(const std::string& seq) {
  static const struct {
    const char* bytes;
    int scan;
  } table[] = {
      {"[A", 72},   {"OA", 72},   {"[B", 80},   {"OB", 80},   {"[D", 75},   {"OD", 75},
      {"[C", 77},   {"OC", 77},   {"[H", 71},   {"OH", 71},   {"[1~", 71},  {"[F", 79},
      {"OF", 79},   {"[4~", 79},  {"[5~", 73},  {"[6~", 81},  {"OP", 59},   {"OQ", 60},
      {"OR", 61},   {"OS", 62},   {"[15~", 63}, {"[17~", 64}, {"[18~", 65}, {"[19~", 66},
      {"[20~", 67}, {"[21~", 68},
  };
  for (const auto& entry : table)
    if (seq == entry.bytes) return entry.scan;
  return -1;
}

// The terminal mode to put back should the program be ended by a signal
// while it reads a key in raw mode. A signal handler can reach nothing else.
int rawTty = -1;
termios rawSaved{};
constexpr int EndingSignals[] = {SIGTERM, SIGHUP};

extern "C" void RestoreAndEnd(int signal) {
  if (rawTty >= 0) tcsetattr(rawTty, TCSANOW, &rawSaved);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Raw mode for as long as the object lives, undone on every way out.
class RawMode {
 public:
  RawMode(int tty, const termios& saved, const termios& raw) {
    rawSaved = saved;
    rawTty = tty;
    for (size_t i = 0; i < std::size(EndingSignals); ++i)
      previous_[i] = std::signal(EndingSignals[i], RestoreAndEnd);
    tcsetattr(tty, TCSANOW, &raw);  // a key typed ahead still counts
  }
  ~RawMode() {
    tcsetattr(rawTty, TCSANOW, &rawSaved);
    rawTty = -1;
    for (size_t i = 0; i < std::size(EndingSignals); ++i)
      std::signal(EndingSignals[i], previous_[i]);
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

 private:
  void (*previous_[std::size(EndingSignals)])(int);
};

}  // namespace

StdConsole::StdConsole() {
  if (isatty(STDIN_FILENO)) tty_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

StdConsole::~StdConsole() {
  Flush();
  if (tty_ >= 0) close(tty_);
}

void StdConsole::Flush() {
  std::fflush(stdout);
  std::fflush(stderr);
}

void StdConsole::Out(std::string_view text) {
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  atLineStart_ = text.back() == '\n';
}

void StdConsole::Err(std::string_view text) {
  if (text.empty()) return;
  std::fflush(stdout);  // keep the two streams in the order they were written
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  atLineStart_ = text.back() == '\n';
}

bool StdConsole::KeyWaiting() {
  // Keys typed during a battle are read once the battle screen puts the
  // terminal in raw mode; until then no key is ever waiting.
  return pendingScan_ >= 0;
}

int StdConsole::WaitKey() {
  if (pendingScan_ >= 0) {
    int scan = pendingScan_;
    pendingScan_ = -1;
    return scan;
  }
  if (tty_ < 0) return KeyEsc;
  return ReadRawKey();
}

// Reads one whole key in raw mode, restoring the terminal mode at once.
int StdConsole::ReadRawKey() {
  Flush();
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
  unsigned char c = KeyEsc;
  int key = KeyEsc;
  if (read(tty_, &c, 1) == 1) {
    key = c == 127 ? 8 : c;
    if (c == KeyEsc && ByteWithin(tty_, EscapeWaitMs)) {
      std::string seq;
      while (seq.size() < 8 && ByteWithin(tty_, EscapeWaitMs) && read(tty_, &c, 1) == 1) {
        seq.push_back(static_cast<char>(c));
        if (seq.size() >= 2 && (c == '~' || (c >= 'A' && c <= 'Z'))) break;
      }
      int scan = ScanCodeOf(seq);
      if (scan >= 0) {
        pendingScan_ = scan;
        key = 0;
      }
    }
  }
  return key;
}

void StdConsole::PressAKey() {
  if (tty_ < 0) return;
  Flush();
  WriteAll(tty_, atLineStart_ ? "<Press a key>" : "\r\n<Press a key>");
  WaitKey();
  if (pendingScan_ >= 0) WaitKey();  // an extended key is read whole
  WriteAll(tty_, "\r\x1b[K");
  atLineStart_ = true;
}

}  // namespace skarmix
