// The built round robin run on a few warriors of the project's hill, copied
// into a temporary folder, with short rounds; and its merge.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace skarmix::test {

// Short rounds keep the sanitizer build quick; the store cares for keys,
// not for how long a round is.
inline const std::vector<std::pair<std::string, std::string>> ShortSettings = {
    {"--seed", "21"}, {"-R", "12"}, {"-C", "20000"}, {"--jobs", "3"}};

// The round robin on ARGS in DIR, with ShortSettings for the options ARGS lacks.
inline ProgramResult Hill(const std::vector<std::string>& args, const TempDir& dir,
                          RunOptions options = {}) {
  options.binary = SKARMIX_HILL_BINARY;
  std::vector<std::string> all;
  for (const auto& [option, value] : ShortSettings)
    if (std::ranges::find(args, option) == args.end()) all.insert(all.end(), {option, value});
  all.insert(all.end(), args.begin(), args.end());
  return RunSkarmix(all, dir.path().string(), options);
}

// skarmix-hill merge ARGS in DIR.
inline ProgramResult Merge(const std::vector<std::string>& args, const TempDir& dir) {
  RunOptions options;
  options.binary = SKARMIX_HILL_BINARY;
  std::vector<std::string> all = {"merge"};
  all.insert(all.end(), args.begin(), args.end());
  return RunSkarmix(all, dir.path().string(), options);
}

inline std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder with five warriors of the project's hill, under short names.
struct HillDir : TempDir {
  HillDir() {
    const std::string from = std::string(SKARMIX_SOURCE_DIR) + "/warriors/hill/";
    for (const char* name : {"imp", "dwarf4", "cmp_scanner", "replicator", "vampire"})
      std::filesystem::copy_file(from + name + ".red", path() / (std::string(name) + ".red"));
  }
};

// Named as paths: a plain name is looked for in the configured folders.
inline const std::vector<std::string> Four = {"./imp.red", "./dwarf4.red", "./cmp_scanner.red",
                                              "./replicator.red"};
inline const std::vector<std::string> Five = {"./imp.red", "./dwarf4.red", "./cmp_scanner.red",
                                              "./replicator.red", "./vampire.red"};

inline std::vector<std::string> With(std::vector<std::string> args,
                                     const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

}  // namespace skarmix::test
