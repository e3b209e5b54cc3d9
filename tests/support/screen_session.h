// A battle's screen for in-process tests: a fake terminal with scripted
// keys, the text screen on it, a World with two warriors and their queues,
// and the transcript captured.
#pragma once

#include <memory>
#include <string>

#include "engine/queue.h"
#include "interact/session.h"
#include "support/capture_console.h"
#include "support/fake_terminal.h"

namespace skarmix::test {

class ScreenSession {
 public:
  explicit ScreenSession(int rows = 25, int coreSize = 8000)
      : world_(std::make_unique<World>()), screen_(terminal), transcript_(console) {
    World& w = *world_;
    w.settings.Display = static_cast<uint8_t>(rows);
    w.settings.MaxAddress = static_cast<int16_t>(coreSize - 1);
    w.battle.WarriorCount = 2;
    for (int i = 0; i < 2; ++i) {
      w.warriors[i].Name = i == 0 ? "Alpha" : "Beta";
      w.warriors[i].Author = "Tester";
      w.warriors[i].Style = DefaultStyle(i + 1);
      w.warriors[i].Queue.assign(QueueEntries, QueueEntry{});
    }
    InitQueues(w);
    w.arena.CellFlags.assign(MaxCoreCells, OwnerNobody);
    terminal.rows = rows;
    screen_.SetRows(rows);
    screen_.TextAttr = 7;
  }

  FakeTerminal terminal;
  CaptureConsole console;

  World& world() { return *world_; }
  TextScreen& screen() { return screen_; }
  Session& session() { return session_; }
  const ScreenCell& At(int x, int y) const { return screen_.memory().At(x, y); }
  // The characters of row Y from column X1 to X2.
  std::string Row(int y, int x1 = 1, int x2 = ScreenColumns) const {
    std::string text;
    for (int x = x1; x <= x2; ++x) text.push_back(static_cast<char>(At(x, y).Char));
    return text;
  }

 private:
  std::unique_ptr<World> world_;
  TextScreen screen_;
  Transcript transcript_;
  Session session_{*world_, screen_, transcript_};
};

}  // namespace skarmix::test
