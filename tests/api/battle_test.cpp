// One round step by step: a logged round replayed ends as logged.
#include "skarmix/battle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api_fixture.h"

namespace skarmix {
namespace {

TEST(ApiBattle, LoggedRoundsReplayedEndAsLogged) {
  const api::Settings settings{8000, 20000, 8000, 100};
  for (const auto& [name1, name2] :
       {std::pair{"dwarf4.red", "imp_spiral3.red"}, std::pair{"scan_stun.red", "split_clear.red"},
        std::pair{"suicide_check.red", "gate_dwarf.red"}}) {
    const api::Warrior w1 = test::HillWarrior(name1, settings);
    const api::Warrior w2 = test::HillWarrior(name2, settings);
    // The last argument asks for the round log; without it match.rounds is empty and the loop
    // below would check nothing.
    const api::MatchResult match = api::Match(w1, w2, test::Options(12, 21, 1, settings), true);
    for (const api::RoundResult& round : match.rounds) {
      api::Battle battle(w1, w2, round.location1, round.location2, round.first, settings);
      EXPECT_FALSE(battle.winner());
      // By uneven steps, then the rest at once.
      for (long n = 1; n < 300 && !battle.Step(n); n += 37) {
      }
      // The steps above come in lots of 1, 38, 75 and so on up to 297, at most 1341 together. Run
      // finishes what is left, and must also accept a round that one of those steps already ended.
      battle.Run();
      EXPECT_EQ(battle.winner(), round.winner) << name1 << " " << round.round;
      EXPECT_EQ(battle.cycles_left(), round.cycles) << name1 << " " << round.round;
      // A tie has winner 0 and no loser to look at. Otherwise 3 - winner turns 1 into 2 and 2 into
      // 1, and the loser must have no process left.
      if (round.winner != 0) {
        EXPECT_TRUE(battle.processes(3 - round.winner).empty());
      }
    }
  }
}

TEST(ApiBattle, CoreAndProcessesAsPlaced) {
  const api::Warrior dwarf =
      api::Warrior::FromFile(std::string(SKARMIX_SOURCE_DIR) + "/warriors/dwarf.red");
  const api::Warrior imp =
      api::Warrior::FromFile(std::string(SKARMIX_SOURCE_DIR) + "/warriors/imp.red");
  api::Battle battle(dwarf, imp, 7998, 100, 2);
  const std::vector<api::Instruction> core = battle.core();
  ASSERT_EQ(core.size(), 8000u);
  const std::vector<api::Instruction> cells = dwarf.cells();
  // The dwarf's four cells run over the end of the core: they land at 7998, 7999, 0 and 1.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(core[(7998 + i) % 8000], cells[i]) << i;
  EXPECT_EQ(core[100], imp.cells()[0]);
  EXPECT_EQ(core[50], (api::Instruction{"DAT", '$', 0, '$', 0}));
  EXPECT_EQ(battle.processes(1), std::vector<int>{7999});  // the start is the second cell
  EXPECT_EQ(battle.processes(2), std::vector<int>{100});
  // The imp moves first: one step moves only it.
  EXPECT_FALSE(battle.Step());
  EXPECT_EQ(battle.processes(2), std::vector<int>{101});
  EXPECT_EQ(battle.processes(1), std::vector<int>{7999});
  // The imp has copied itself one cell ahead, to the cell its process now stands on.
  EXPECT_EQ(battle.core()[101], imp.cells()[0]);
  EXPECT_FALSE(battle.Step());
  // The dwarf's process steps from 7999 to 0, the same wrap as in placement. Only now, with both
  // warriors moved, is one cycle counted.
  EXPECT_EQ(battle.processes(1), std::vector<int>{0});
  EXPECT_EQ(battle.cycle(), 1);
  EXPECT_THROW(api::Battle(dwarf, imp, 8000, 0), std::invalid_argument);
  // The two warriors do not overlap at 0 and 10, so the first mover 3 is the only thing wrong
  // here.
  EXPECT_THROW(api::Battle(dwarf, imp, 0, 10, 3), std::invalid_argument);
  EXPECT_THROW(battle.processes(0), std::invalid_argument);
}

}  // namespace
}  // namespace skarmix
