// Standard output and standard error as the console writes them: straight
// to the stream, each text in whole, a failure of standard output reported,
// and on a terminal the control bytes of files shown instead of obeyed.
#pragma once

#include <string>
#include <string_view>

namespace skarmix {

class StdStreams {
 public:
  // Holds the standard streams that are closed, ignores SIGPIPE (see
  // Out) and notes which stream is a terminal.
  StdStreams();

  // Writes TEXT to standard output, or throws OutputFailed. A reader that
  // went away is a failure too (EPIPE), not a SIGPIPE, so that the program
  // can put everything back before it ends.
  void Out(std::string_view text);
  // Writes TEXT to standard error; a failure has nowhere left to be told.
  void Err(std::string_view text);
  // Standard output's reader went away.
  bool OutputClosed() const { return outputClosed_; }

 private:
  static bool Write(int fd, bool terminal, std::string_view text);

  bool outTerminal_ = false;  // standard output is a terminal
  bool errTerminal_ = false;  // standard error is a terminal
  bool outputClosed_ = false;
};

// Puts /dev/null, open for reading only, on every standard stream that is
// closed: no file the program opens takes its number, and writing to a
// closed output still fails.
void HoldStandardStreams();

// TEXT with every control character but tab and line feed made visible, so
// that bytes from a file cannot set a terminal's title or clear it: C0
// controls and DEL in caret notation (ESC is "^[", BEL "^G", DEL "^?"); C1
// controls (U+0080 to U+009F, whether as UTF-8 or as raw bytes) and bytes
// that are not well-formed UTF-8 as "<XX>", the byte in hexadecimal. Other
// UTF-8 characters are kept.
std::string ShowControls(std::string_view text);

}  // namespace skarmix
