// An output of the round robin written as it comes (the results lines, a
// rounds log that streams): each Write handed to the system at once, so that
// a stopped run leaves every finished line in it.
#pragma once

#include <cstdio>
#include <string_view>

#include "hill/output_target.h"

namespace skarmix {

class OutputFile {
 public:
  // Opens TARGET (a new or emptied file, or a stream); throws ResultsError.
  explicit OutputFile(const OutputTarget& target);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view text);

 private:
  [[noreturn]] void Fail();

  std::string refusal_;
  std::FILE* file_ = nullptr;
};

}  // namespace skarmix
