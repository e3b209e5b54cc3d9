// Step hooks that write down every event as a line of text, with the
// warrior that caused it kept alongside.
#pragma once

#include <string>
#include <vector>

#include "engine/state.h"
#include "engine/step.h"

namespace skarmix::test {

struct RecordingHooks {
  explicit RecordingHooks(const World& world) : world(world) {}

  void BeforeCoreWrite(int w, uint16_t pc, uint16_t address) {
    Add(w, "before " + std::to_string(address) +
               " b=" + std::to_string(world.arena.Core[address].B) + " pc=" + std::to_string(pc));
  }
  void AfterCoreWrite(int w, uint16_t address, WriteMark mark) {
    Add(w, (mark == WriteMark::Modify ? "modify " : "bmodify ") + std::to_string(address));
  }
  void AfterCellCopy(int w, uint16_t address) { Add(w, "copy " + std::to_string(address)); }
  void AfterInstruction(int w, uint16_t pc, bool died) {
    Add(w, (died ? "damage " : "active ") + std::to_string(pc));
  }

  friend bool operator==(const RecordingHooks& a, const RecordingHooks& b) {
    return a.events == b.events && a.warriors == b.warriors;
  }

  const World& world;
  std::vector<std::string> events;
  std::vector<int> warriors;

 private:
  void Add(int w, std::string event) {
    events.push_back(std::move(event));
    warriors.push_back(w);
  }
};

}  // namespace skarmix::test

namespace skarmix {
// Made once, in recording_hooks.cpp and recording_handlers_0.cpp and _1.cpp:
// the step's handlers take long to compile, and compile in parallel so.
extern template bool ExecuteStep<test::RecordingHooks>(World&, test::RecordingHooks&);
extern template bool RunBatch<test::RecordingHooks>(World&, test::RecordingHooks&);
namespace step_detail {
using test::RecordingHooks;
extern template const ChainHandler<RecordingHooks>* HandlersOf<0, true, 0, RecordingHooks>();
extern template const ChainHandler<RecordingHooks>* HandlersOf<0, false, 0, RecordingHooks>();
extern template const ChainHandler<RecordingHooks>* HandlersOf<1, true, 0, RecordingHooks>();
extern template const ChainHandler<RecordingHooks>* HandlersOf<1, false, 0, RecordingHooks>();
}  // namespace step_detail
}  // namespace skarmix
