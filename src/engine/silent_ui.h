// A battle UI that shows nothing and never has a key waiting: what the round
// robin runs its rounds with, and what tests, benchmarks and fuzz targets
// derive from to override only what they watch.
#pragma once

#include <string>
#include <string_view>

#include "engine/battle_ui.h"

namespace skarmix {

class SilentUi : public BattleUi {
 public:
  void Write(std::string_view) override {}
  void LineBreak() override {}
  void ClearScreen() override {}
  void ShowResult(const World&, const std::string&) override {}
  void FlushKeys() override {}
  bool KeyWaiting() override { return false; }
  void HandleHotKey(World&) override {}
  void RunDebugger(World&) override {}
  void RunViewRound(World&) override {}
};

}  // namespace skarmix
