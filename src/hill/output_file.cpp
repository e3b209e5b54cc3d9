/*
 * Writes text straight through to a file or stream, turning each failed open or write into a
 * ResultsError.
 */
#include "hill/output_file.h"

#include <cerrno>
#include <cstring>

#include "hill/results_error.h"

namespace skarmix {

OutputFile::OutputFile(const OutputTarget& target) : refusal_(target.refusal) {
  file_ = std::fopen(target.path.c_str(), "w");
  if (!file_) Fail();
}

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
}

void OutputFile::Write(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
    Fail();
}

// Reads errno, so call it directly after the failing call.
void OutputFile::Fail() {
  throw ResultsError(refusal_ + ": " + std::strerror(errno) + ".");
}

}  // namespace skarmix
