// The user interface of a battle on the console: the transcript, and the
// keyboard between batches.
#pragma once

#include "engine/battle_ui.h"
#include "platform/console.h"
#include "screen/screen_memory.h"
#include "screen/transcript.h"

namespace skarmix {

// Output goes to the transcript and key checks go straight to the console, so text without a line
// break yet is still held in the transcript when a key is polled.
class ConsoleUi final : public BattleUi {
 public:
  explicit ConsoleUi(Console& console) : console_(console), transcript_(console) {}

  Transcript& transcript() { return transcript_; }
  const ScreenMemory& screen() const { return screen_; }

  void Write(std::string_view text) override { transcript_.Write(text); }
  void LineBreak() override { transcript_.LineBreak(); }
  void ClearScreen() override { transcript_.ClearScreen(); }
  void ShowResult(const World& world, const std::string& text) override;
  void FlushKeys() override;
  bool KeyWaiting() override { return console_.KeyWaiting(); }
  void HandleHotKey(World& world) override;
  void RunDebugger(World& world) override;
  void RunViewRound(World& world) override;

 private:
  int ReadKey();

  // Held by reference and shared with the transcript, so the console must outlive this object.
  Console& console_;
  // Written text reaches the console only when LineBreak ends its line.
  Transcript transcript_;
  ScreenMemory screen_;
};

}  // namespace skarmix
