// Helpers for assembler tests: a fresh temporary folder per test, and a World
// with an Assembler that loads warrior texts written into that folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "asm/assembler.h"
#include "asm/load_warrior.h"
#include "engine/state.h"
#include "platform/exit.h"
#include "support/capture_console.h"
#include "support/temp_dir.h"

namespace skarmix {

// Cells print as their fields when a comparison fails.
inline void PrintTo(const CoreCell& cell, std::ostream* os) {
  *os << "{0x" << std::hex << int(cell.Op) << std::dec << ", " << cell.A << ", " << cell.B << "}";
}

}  // namespace skarmix

namespace skarmix::test {

// Runs the test body's code inside DIR as the working directory, and goes
// back to the previous one after.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(previous_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// One simulator's assembler, loading warrior texts written into DIR.
class AsmRun {
 public:
  explicit AsmRun(const TempDir& dir)
      : dir_(dir), world(std::make_unique<World>()), as(world->settings) {}

  // Loads SOURCE (lines joined with "\n") as the file NAME of the folder.
  // Returns the exit code of a failed load, or -1 when it succeeded.
  int Load(const std::vector<std::string>& source, const std::string& name = "w.red") {
    path = dir_.Write(name, JoinLines(source));
    return LoadArg(path);
  }

  // LoadWarrior on ARG as the command line would pass it.
  int LoadArg(const std::string& arg) {
    try {
      LoadWarrior(*world, console, as, arg);
    } catch (const ProgramExit& exit) {
      return exit.Code;
    }
    return -1;
  }

  // The cells of warrior N as assembled.
  std::vector<CoreCell> Cells(int n = 0) const {
    const Warrior& w = world->warriors[n];
    const auto& buffer = world->arena.CodeBuffer;
    return {buffer.begin() + w.CodeStart, buffer.begin() + w.CodeStart + w.Length};
  }

  // The listing lines after the header, without the blank line that ends it.
  std::vector<std::string> Listing() const {
    std::vector<std::string> lines;
    size_t start = console.out.find('\n') + 1;
    for (size_t end; (end = console.out.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(console.out.substr(start, end - start));
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  // What a source error about line NUMBER, quoting TEXT, prints for the
  // warrior loaded last.
  std::string SourceErrorText(int number, const std::string& text, const std::string& message,
                              const std::string& name = "Unknown") const {
    return name + " (" + path + ")\nLine " + std::to_string(number) + ": " + text + "\n\n" +
           message + "\nStop.\n";
  }

  // What a file error prints for the warrior loaded last.
  std::string FileErrorText(const std::string& message) const {
    return "\n" + message + "\nError on file: " + path + "\nStop.\n";
  }

 private:
  const TempDir& dir_;

 public:
  std::string path;  // of the file loaded last
  CaptureConsole console;
  std::unique_ptr<World> world;
  Assembler as;
};

}  // namespace skarmix::test
