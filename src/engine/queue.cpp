#include "engine/queue.h"

namespace skarmix {

void InitQueues(World& world) {
  for (int w = 0; w < 2; ++w) {
    Warrior& warrior = world.warriors[w];
    warrior.Wins = 0;
    warrior.Losses = 0;
    warrior.Ties = 0;
    ResetQueue(world, w);
  }
}

void ResetQueue(World& world, int w) {
  Warrior& warrior = world.warriors[w];
  std::vector<QueueEntry>& queue = warrior.Queue;
  const int maxProc = world.settings.MaxProc;
  warrior.Current = 0;
  warrior.FreeHead = 1;
  for (int j = 1; j < maxProc; ++j) queue[j].Next = static_cast<uint16_t>(j + 1);
  queue[maxProc].Next = QueueEndMark;
  queue[0].Next = 0;
}

int CountProcesses(const World& world, int w, uint16_t from, uint16_t to) {
  const std::vector<QueueEntry>& queue = world.warriors[w].Queue;
  int n = 0;
  do {
    ++n;
    from = queue[from].Next;
  } while (from != to);
  return n;
}

}  // namespace skarmix
