// A battle UI that shows nothing and never has a key waiting. Tests,
// benchmarks and fuzz targets derive from it and override what they watch.
#pragma once

#include <string>
#include <string_view>

#include "engine/battle_ui.h"

namespace skarmix::test {

class QuietUi : public BattleUi {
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

}  // namespace skarmix::test
