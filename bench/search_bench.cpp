// Time to report a warrior that is not there, in a folder of 3000 files,
// when the configuration lists 243 directory and 243 extension entries:
// 59049 names to try, most of them the same.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "asm/assembler.h"
#include "asm/load_warrior.h"
#include "engine/state.h"
#include "platform/exit.h"
#include "support/null_console.h"
#include "support/temp_dir.h"

namespace skarmix {
namespace {

constexpr int Entries = 243;

struct FullFolder {
  FullFolder() {
    for (int i = 0; i < 3000; ++i) dir.Write("warrior" + std::to_string(i) + ".red", "");
  }
  test::TempDir dir;
};

const test::TempDir& Folder() {
  static FullFolder folder;
  return folder.dir;
}

// Empty entries throughout (the current folder, a bare "."), or else
// extensions all different: one name to try, or 243 in the same folder.
void BM_MissingWarrior(benchmark::State& state) {
  auto world = std::make_unique<World>();
  world->settings.Directory = std::string(Entries, ';');
  if (state.range(0) == 0) {
    world->settings.Extension = std::string(Entries, ';');
  } else {
    for (int i = 0; i < Entries; ++i) world->settings.Extension += "E" + std::to_string(i) + ";";
  }
  test::NullConsole console;
  Assembler as(world->settings);
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(Folder().path());
  for (auto _ : state) {
    try {
      LoadWarrior(*world, console, as, "MISSING");
      state.SkipWithError("a missing warrior was found");
    } catch (const ProgramExit&) {
    }
  }
  std::filesystem::current_path(previous);
}
BENCHMARK(BM_MissingWarrior)->Arg(0)->Arg(1)->ArgName("distinct")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skarmix
