#include "engine/queue.h"

namespace skarmix {

namespace {

void StartRound(Warrior& warrior) {
  warrior.Current = 0;
  warrior.FreeHead = 1;
  warrior.Queue[0].Next = 0;
}

}  // namespace

void InitQueues(World& world) {
  const int maxProc = world.settings.MaxProc;
  for (int w = 0; w < 2; ++w) {
    Warrior& warrior = world.warriors[w];
    warrior.Wins = 0;
    warrior.Losses = 0;
    warrior.Ties = 0;
    std::vector<QueueEntry>& queue = warrior.Queue;
    for (int j = 1; j < maxProc; ++j) queue[j] = {UnusedEntryMark, static_cast<uint16_t>(j + 1)};
    queue[maxProc] = {UnusedEntryMark, QueueEndMark};
    StartRound(warrior);
  }
}

// The free chain is taken from its front and given back to its front, so the
// entries a round handed out are 1..k, and k+1 up to MaxProc still stand as
// the last reset left them. A handed-out entry holds a counter, never
// UnusedEntryMark: the first entry that holds it ends what must be redone.
void ResetQueue(World& world, int w) {
  Warrior& warrior = world.warriors[w];
  QueueEntry* const queue = warrior.Queue.data();
  const unsigned maxProc = static_cast<unsigned>(world.settings.MaxProc);
  for (unsigned j = 1; j < maxProc && queue[j].Address != UnusedEntryMark; ++j) {
    queue[j] = {UnusedEntryMark, static_cast<uint16_t>(j + 1)};
  }
  StartRound(warrior);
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

int LiveProcesses(const World& world, int w) {
  if (world.battle.Decided && w != world.battle.ActiveWarrior) return 0;
  const uint16_t current = world.warriors[w].Current;
  return CountProcesses(world, w, current, current);
}

}  // namespace skarmix
