// The user interface of a battle: the text screen on the terminal (or
// unseen, headless), the transcript, the keys and the dialogs.
#pragma once

#include "engine/battle_ui.h"
#include "interact/session.h"
#include "platform/console.h"
#include "screen/text_screen.h"
#include "screen/transcript.h"

namespace skarmix {

class ScreenUi final : public BattleUi {
 public:
  ScreenUi(World& world, Console& console);
  ~ScreenUi() override;
  ScreenUi(const ScreenUi&) = delete;
  ScreenUi& operator=(const ScreenUi&) = delete;

  // Chooses the screen's height, checks that the terminal can show it (else
  // ends the program with a message) and sets the screen up.
  void InitScreen();

  TextScreen& screen() { return screen_; }
  Transcript& transcript() { return transcript_; }
  Session& session() { return session_; }

  void Write(std::string_view text) override;
  void LineBreak() override;
  void ClearScreen() override;
  void ShowResult(const World& world, const std::string& text) override;
  void FlushKeys() override { screen_.FlushKeys(); }
  bool KeyWaiting() override;
  void HandleHotKey(World& world) override;
  void RunDebugger(World& world) override;
  void KeepRoundStart(World& world) override;
  void RunViewRound(World& world) override;

 private:
  Console& console_;
  TextScreen screen_;
  Transcript transcript_;
  Session session_;
};

}  // namespace skarmix
