// Standard output and standard error as the console writes them: straight
// to the stream, each text in whole, a failure of standard output reported.
#pragma once

#include <string_view>

namespace skarmix {

class StdStreams {
 public:
  // Holds the standard streams that are closed and ignores SIGPIPE: see
  // HoldStandardStreams and Out.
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
  bool outputClosed_ = false;
};

// Puts /dev/null, open for reading only, on every standard stream that is
// closed: no file the program opens takes its number, and writing to a
// closed output still fails.
void HoldStandardStreams();

}  // namespace skarmix
