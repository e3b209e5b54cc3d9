// What the fuzz targets share: the input read as fields, the folder the
// core dump writes into, and keys typed from input bytes.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/fake_terminal.h"

namespace skarmix::fuzz {

// The input taken front to back; once it is used up every read is 0, so a
// short input is a valid one.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() {
    const int high = Byte();
    return static_cast<uint16_t>(high << 8 | Byte());
  }
  std::string_view Take(size_t count) {
    count = std::min(count, size_ - at_);
    std::string_view taken(reinterpret_cast<const char*>(data_ + at_), count);
    at_ += count;
    return taken;
  }
  std::string_view Rest() { return Take(size_ - at_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A temporary folder made the working folder once per process: the core
// dump writes there. It goes when the process ends.
class ScratchFolder {
 public:
  static void Enter() { static ScratchFolder folder; }
  // Removes what the last input wrote, so that dumps under ever new names
  // cannot fill the disk.
  static void Clear() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
      std::filesystem::remove_all(entry.path());
  }

 private:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skarmix-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) abort();
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(path_.parent_path(), ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path path_;
};

// Byte 255 in typed input: the keys after it come once the program waits
// for a key (FakeTerminal::Later).
inline constexpr uint8_t PauseByte = 255;

// Scripts BYTES as key codes, one byte a code, 0 announcing an extended
// key as the key decoder gives it. A backslash is left out: it is the only
// directory separator a dump file name can hold, so without it every dump
// stays inside the scratch folder.
inline void TypeKeys(test::FakeTerminal& terminal, std::string_view bytes) {
  for (char c : bytes) {
    const auto code = static_cast<uint8_t>(c);
    if (code == PauseByte)
      terminal.Later();
    else if (code != '\\')
      terminal.Type({code});
  }
}

}  // namespace skarmix::fuzz
