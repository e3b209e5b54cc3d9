// Steering a battle and the debugger in a real terminal (tmux).
#include <gtest/gtest.h>

#include <memory>
#include <string>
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

TEST(Steering, ADebuggerSessionTracesAndDumpsTheCore) {
  if (!test::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string args = "-L- -D -C 100 -L1 100 -L2 4000 -T 1 ./dwarf.red ./imp.red";
  test::PacedBattle b(args);
  ASSERT_TRUE(b.Start("Debugger, S88"));
  test::Tmux& tmux = b.tmux;
  tmux.Keys("1 0 t");
  ASSERT_TRUE(tmux.WaitFor("Trace point")) << tmux.Screen();
  tmux.Keys("d");
  ASSERT_TRUE(tmux.WaitFor("Dump core")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Trace point")) << tmux.Screen();
  tmux.Keys("q");
  test::ExpectRestored(tmux, "0");

  std::ifstream dump(b.battle.Dir() / "CORE.LST", std::ios::binary);
  ASSERT_TRUE(dump) << "no dump";
  std::vector<std::string> lines;
  for (std::string line; std::getline(dump, line);) {
    ASSERT_FALSE(line.empty() || line.back() != '\r') << "a line without CR LF";
    line.pop_back();
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 10u + 8000u);

  test::CaptureConsole console;
  const std::vector<std::string> programArgs = {
      "-L-", "-C", "100", "-L1", "100", "-L2", "4000", "-T", "1", "./dwarf.red", "./imp.red"};
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(b.battle.Dir());
  auto program = SameBattle(programArgs, 10, console);
  std::filesystem::current_path(here);
  const World& world = program->world;
  for (size_t i = 10; i < lines.size(); ++i) {
    const int address = std::stoi(lines[i].substr(0, 4));
    ASSERT_EQ(lines[i],
              lines[i].substr(0, 4) + " " + CellText(world.arena.Core[address], world.settings))
        << "line " << i + 1;
  }
  // The steps changed the core: the dwarf's first bombs are in it.
  EXPECT_NE(world.arena.Core[104 + 4], EmptyCell);
}

}  // namespace
}  // namespace skarmix
