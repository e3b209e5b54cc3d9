// Steering a battle and the debugger in a real terminal (tmux).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "engine/driver.h"
#include "engine/queue.h"
#include "interact/cell_text.h"
#include "support/capture_console.h"
#include "support/terminal_battle.h"

namespace skarmix {
namespace {

TEST(Steering, TheControlPanelSwitchesTheViewOffForTheNextRound) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::PacedBattle b("-R 2 -V -C 60000 ./dwarf.red ./imp.red");
  ASSERT_TRUE(b.Start());
  test::Tmux& tmux = b.tmux;
  tmux.Keys("c");
  ASSERT_TRUE(tmux.WaitFor("View battle: TRUE")) << tmux.Screen();
  tmux.Keys("v");
  ASSERT_TRUE(tmux.WaitFor("View battle: FALSE")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Debug mode : PARTIAL"), std::string::npos) << tmux.Screen();
  tmux.Keys("x");  // closes the panel
  tmux.Keys("n");  // ends the round
  test::ExpectRestored(tmux, "0");
  // The second round ran on the console: its title and warriors, no map,
  // below the two line breaks that begin it on the cleared screen.
  const std::string out = b.battle.Out();
  EXPECT_EQ(out.rfind("\nRound 1: Tie\n\n\nSkarmix 88 [Version 1.00]\n1: Dwarf by Skarmix team\n"
                      "2: Imp by Skarmix team\nRound 2: ",
                      0),
            0u)
      << out;
}

TEST(Steering, NEndsTheRoundAndTheNextBeginsInTheDebugger) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::PacedBattle b("-R 2 -V -C 60000 ./dwarf.red ./imp.red");
  ASSERT_TRUE(b.Start());
  test::Tmux& tmux = b.tmux;
  tmux.Keys("N");
  ASSERT_TRUE(tmux.WaitFor("Debugger, S88 [Version 1.00] <Press ? for help>")) << tmux.Screen();
  tmux.Keys("Escape");  // leaves the debugger
  tmux.Keys("Escape");  // ends the battle
  test::ExpectRestored(tmux, "1");
  EXPECT_EQ(b.battle.Out().rfind("\nRound 1: Tie\n", 0), 0u) << b.battle.Out();
}

// The core after STEPS steps of the same battle, run in-process.
std::unique_ptr<Program> SameBattle(const std::vector<std::string>& args, int steps,
                                    test::CaptureConsole& console) {
  auto program = std::make_unique<Program>(console);
  World& world = program->world;
  ReadOptions(*program, args, "");
  world.arena.CellFlags.assign(MaxCoreCells, OwnerNobody);
  for (Warrior& warrior : world.warriors) warrior.Queue.assign(QueueEntries, QueueEntry{});
  InitQueues(world);
  Random random(1);  // every placement is requested
  ResetRound(world);
  PlaceWarriors(world, random);
  for (int w = 0; w < 2; ++w) world.battle.Previous[w] = world.warriors[w].Current;
  NoHooks hooks;
  for (int i = 0; i < steps; ++i) ExecuteStep(world, hooks);
  return program;
}

// The lines of the core dump in DIR, without their CR LF.
std::vector<std::string> DumpLines(const std::filesystem::path& dir) {
  std::ifstream dump(dir / "CORE.LST", std::ios::binary);
  EXPECT_TRUE(dump) << "no dump";
  std::vector<std::string> lines;
  for (std::string line; std::getline(dump, line);) {
    EXPECT_FALSE(line.empty() || line.back() != '\r') << "a line without CR LF";
    if (!line.empty()) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The same battle as BATTLE's, run in-process for STEPS steps in its folder.
std::unique_ptr<Program> SameBattleIn(const test::Battle& battle,
                                      const std::vector<std::string>& args, int steps,
                                      test::CaptureConsole& console) {
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(battle.Dir());
  auto program = SameBattle(args, steps, console);
  std::filesystem::current_path(here);
  return program;
}

// Checks that the dump's core lines (after its ten lines of heading) show WORLD's core.
void ExpectDumpOf(const std::vector<std::string>& lines, const World& world) {
  ASSERT_EQ(lines.size(), 10u + 8000u);
  for (size_t i = 10; i < lines.size(); ++i) {
    const int address = std::stoi(lines[i].substr(0, 4));
    ASSERT_EQ(lines[i],
              lines[i].substr(0, 4) + " " + CellText(world.arena.Core[address], world.settings))
        << "line " << i + 1;
  }
}

const std::vector<std::string> DebuggerArgs = {
    "-L-", "-C", "100", "-L1", "100", "-L2", "4000", "-T", "1", "./dwarf.red", "./imp.red"};

// A battle that opens the debugger, run in tmux: each of KEYS typed in turn
// once the screen shows its text, then the core dumped and the debugger
// left with REASON still on top. The battle's folder holds the dump.
void DumpAfter(test::Battle& battle, const std::vector<std::pair<std::string, std::string>>& keys,
               const std::string& reason) {
  test::Tmux tmux;
  battle.Start(tmux, 80, 25);
  ASSERT_TRUE(tmux.WaitFor("Debugger, S88")) << tmux.Screen();
  for (const auto& [typed, shown] : keys) {
    tmux.Keys(typed);
    ASSERT_TRUE(tmux.WaitFor(shown)) << tmux.Screen();
  }
  tmux.Keys("d");
  ASSERT_TRUE(tmux.WaitFor("Dump core")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(reason)) << tmux.Screen();
  tmux.Keys("q");
  test::ExpectRestored(tmux, "0");
}

TEST(Steering, ADebuggerSessionTracesAndDumpsTheCore) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::Battle battle("-L- -D -C 100 -L1 100 -L2 4000 -T 1 ./dwarf.red ./imp.red", 1);
  DumpAfter(battle, {{"1 0 t", "Trace point"}}, "Trace point");

  test::CaptureConsole console;
  auto program = SameBattleIn(battle, DebuggerArgs, 10, console);
  ExpectDumpOf(DumpLines(battle.Dir()), program->world);
  // The steps changed the core: the dwarf's first bombs are in it.
  EXPECT_NE(program->world.arena.Core[104 + 4], EmptyCell);
}

TEST(Steering, StepBackInTheDebuggerUndoesTheCountedSteps) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  test::Battle battle("-L- -D -C 100 -L1 100 -L2 4000 -T 1 ./dwarf.red ./imp.red", 1);
  DumpAfter(battle, {{"3 0 t", "Trace point"}, {"1 7 u", "Step back S88"}}, "Step back S88");

  test::CaptureConsole console;
  auto back = SameBattleIn(battle, DebuggerArgs, 13, console);
  ExpectDumpOf(DumpLines(battle.Dir()), back->world);
  // The steps undone had changed the core.
  auto ahead = SameBattleIn(battle, DebuggerArgs, 30, console);
  EXPECT_NE(back->world.arena.Core, ahead->world.arena.Core);
}

TEST(Steering, TheDebuggerOpenedAfterTheDecidingStepShowsTheRoundDecided) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  // The sitter dies at the round's 99th step, inside the first batch: the
  // D typed with the q that leaves the debugger opens it after that batch.
  test::Battle battle("-D -V- -L1 100 -L2 4000 -T 1 ./sitter.red ./imp.red", 1000);
  std::string sitter = ";name Sitter\n";
  for (int i = 0; i < 49; ++i) sitter += "MOV 0, 0\n";
  std::ofstream(battle.Dir() / "sitter.red") << sitter << "DAT #0\n";
  test::Tmux tmux;
  battle.Start(tmux, 80, 25);
  ASSERT_TRUE(tmux.WaitFor("Debugger, S88")) << tmux.Screen();
  tmux.Keys("-l qD");  // one write: both keys are read at once
  ASSERT_TRUE(tmux.WaitFor("Round decided")) << tmux.Screen();
  tmux.Keys("i");
  ASSERT_TRUE(tmux.WaitFor("Active processes: 0/1")) << tmux.Screen();
  tmux.Keys("x");
  tmux.Keys("q");
  test::ExpectRestored(tmux, "0");
  EXPECT_NE(battle.Out().find("\nImp win\n"), std::string::npos) << battle.Out();
}

}  // namespace
}  // namespace skarmix
