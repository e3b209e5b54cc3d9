// Files by DOS-style names on a file system that tells upper from lower case.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace skarmix {

// Finds a file by a name in which "\" and "/" both separate directories.
// Each component is matched by its exact spelling first, otherwise by the one
// entry of its directory that matches it ignoring case (several such entries
// are ambiguous and match nothing). Returns the path as it is on disk, with
// "/" separators, or nothing when no regular file answers to the name.
std::optional<std::string> FindFile(std::string_view name);

// A text file read line by line. Line ends are "\n" or "\r\n"; a line longer
// than MaxLine characters is cut, the rest of it skipped. A Ctrl-Z ends the
// text, as DOS editors left one after the last line.
class TextFile {
 public:
  static constexpr size_t MaxLine = 255;
  static constexpr int EndOfText = 0x1A;

  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  bool Open(const std::string& path);
  bool ReadLine(std::string& line);
  void Close();

 private:
  std::FILE* file_ = nullptr;
  bool atEnd_ = false;  // a Ctrl-Z was met
};

}  // namespace skarmix
