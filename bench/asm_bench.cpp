// Time to assemble the largest warrior the limits allow: 240 instructions,
// every one labelled, arguments built from labels and nested EQU symbols.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "asm/assembler.h"
#include "asm/load_warrior.h"
#include "engine/state.h"
#include "platform/console.h"
#include "support/null_console.h"

namespace skarmix {
namespace {

constexpr int Instructions = 240;

std::string Label(int i) {
  return std::string("cell") + std::to_string(i % Instructions);
}

// Six EQU levels, each naming the one before, so expansion takes eight rounds.
std::string BiggestWarrior() {
  std::string text = ";name Biggest\n;author Bench\n";
  text += "k0 EQU 3\n";
  for (int level = 1; level < 6; ++level)
    text += "k" + std::to_string(level) + " EQU (k" + std::to_string(level - 1) + "+" +
            std::to_string(level) + ")*2\n";
  const char* const forms[] = {"MOV %a, @%b", "ADD #k5, %a", "SUB #k3-k1, <%b", "CMP %a, %b+k2",
                               "JMN %a, %b",  "DJN %a, <%b", "SPL %a",          "DAT #k4, #%b-%a"};
  for (int i = 0; i < Instructions; ++i) {
    std::string statement = forms[i % 8];
    for (size_t at; (at = statement.find("%a")) != std::string::npos;)
      statement.replace(at, 2, Label(i + 7));
    for (size_t at; (at = statement.find("%b")) != std::string::npos;)
      statement.replace(at, 2, Label(i + 113));
    text += Label(i) + "  " + statement + "  ; instruction " + std::to_string(i) + "\n";
  }
  text += "        END cell1\n";
  return text;
}

// The warrior file, in a temporary folder removed when the program ends.
class WarriorFile {
 public:
  WarriorFile() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "skarmix-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    path_ = (dir_ / "biggest.red").string();
    std::ofstream(path_) << BiggestWarrior();
  }
  ~WarriorFile() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::filesystem::path dir_;
  std::string path_;
};

const WarriorFile& TheFile() {
  static WarriorFile file;
  return file;
}

// The shared state of a run, set back so that every iteration is a first load.
void Restart(World& world, Assembler& as) {
  world.battle.WarriorCount = 0;
  world.arena.CodeCount = 0;
  as.ExpansionRounds = 0;
}

void BM_LoadBiggestWarrior(benchmark::State& state) {
  auto world = std::make_unique<World>();
  world->settings.MaxInstr = Instructions;
  world->settings.List = state.range(0) != 0;
  test::NullConsole console;
  Assembler as(world->settings);
  const std::string& path = TheFile().path();
  for (auto _ : state) {
    Restart(*world, as);
    LoadWarrior(*world, console, as, path);
  }
  if (world->warriors[0].Length != Instructions) state.SkipWithError("wrong length");
}
BENCHMARK(BM_LoadBiggestWarrior)->Arg(0)->Arg(1)->ArgName("list")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace skarmix
