#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/step.h"
#include "recording_hooks.h"
#include "test_world.h"

namespace skarmix {
namespace {

using test::RecordingHooks;
using test::TestWorld;

// One step of warrior 1, whose process starts at 100.
RecordingHooks StepWithHooks(TestWorld& t, const std::vector<std::string_view>& code) {
  t.Load(100, code);
  t.Start(1, 100);
  t.world().battle.ActiveWarrior = 1;
  RecordingHooks hooks(t.world());
  ExecuteStep(t.world(), hooks);
  return hooks;
}

TEST(Hooks, EventsOfAStepInOrder) {
  struct Case {
    std::vector<std::string_view> code;
    std::vector<std::string> events;
  } cases[] = {
      {{"MOV <1, <2", "DAT #0, #3", "DAT #0, #1"},
       {"before 101 b=3 pc=100", "modify 101", "before 102 b=1 pc=100", "modify 102",
        "before 102 b=0 pc=100", "modify 102", "copy 102", "active 100"}},
      {{"MOV #3, 1"}, {"before 101 b=0 pc=100", "modify 101", "active 100"}},
      {{"ADD #1, <1", "DAT #0, #2"},
       {"before 101 b=2 pc=100", "modify 101", "before 102 b=0 pc=100", "bmodify 102",
        "active 100"}},
      {{"SUB 1, 2"}, {"before 102 b=0 pc=100", "bmodify 102", "active 100"}},
      {{"DJN 0, 1", "DAT #0, #2"}, {"before 101 b=2 pc=100", "bmodify 101", "active 100"}},
      {{"DAT <1, <1", "DAT #0, #2"},
       {"before 101 b=2 pc=100", "modify 101", "before 101 b=1 pc=100", "modify 101",
        "damage 100"}},
      {{"CMP <1, 1", "DAT #0, #2"}, {"before 101 b=2 pc=100", "modify 101", "active 100"}},
      {{"SLT #1, 1"}, {"active 100"}},
      {{"JMP 2, 0"}, {"active 100"}},
      {{"JMN 2, <1"}, {"before 101 b=0 pc=100", "modify 101", "active 100"}},
      {{"JMZ 2, 1"}, {"active 100"}},
      {{"SPL 2, 0"}, {"active 100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.front());
    TestWorld t;
    const RecordingHooks hooks = StepWithHooks(t, c.code);
    EXPECT_EQ(hooks.events, c.events);
    EXPECT_EQ(hooks.warriors, std::vector<int>(c.events.size(), 1));
  }
}

// A debugger entered from AfterInstruction shows the executing warrior and
// its queue as the operation left them, before the turn passes.
struct WorldAtInstruction : NoHooks {
  explicit WorldAtInstruction(const World& world) : world(world) {}
  void AfterInstruction(int, uint16_t, bool) {
    const Warrior& warrior = world.warriors[world.battle.ActiveWarrior];
    active = world.battle.ActiveWarrior;
    currentAddress = warrior.Queue[warrior.Current].Address;
  }
  const World& world;
  int active = -1;
  unsigned currentAddress = 0;
};

TEST(Hooks, ExecuteStepShowsTheWorldBeforeTheTurnPasses) {
  struct Case {
    std::vector<std::string_view> code;
    int stepsBefore;  // steps run before the one observed
    unsigned currentAddress;
  } cases[] = {
      {{"JMP 5, 0"}, 0, 105},  // the jumped process is still current
      {{"SPL 7, 0"}, 0, 107},  // the new process is current
      // A process dying beside a live one hands Current to its predecessor.
      {{"SPL 9, 0", "DAT #0, #0"}, 1, 109},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.front());
    TestWorld t;
    t.Load(100, c.code);
    t.Start(1, 100);
    for (int i = 0; i < c.stepsBefore; ++i) t.Step(1);
    t.world().battle.ActiveWarrior = 1;
    WorldAtInstruction hooks(t.world());
    ExecuteStep(t.world(), hooks);
    EXPECT_EQ(hooks.active, 1);
    EXPECT_EQ(hooks.currentAddress, c.currentAddress);
  }
}

}  // namespace
}  // namespace skarmix
