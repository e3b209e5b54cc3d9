// The process queues: per warrior a ring of live processes and a chain of
// free entries, both threaded through QueueEntry::Next of one fixed array.
//
// The free chain always ends at entry MaxProc, whose Next is QueueEndMark.
// That entry is never handed out, so the chain is never empty and FreeHead
// reaches MaxProc exactly when the warrior has MaxProc processes.
#pragma once

#include <cstdint>

#include "engine/state.h"

namespace skarmix {

// The Address of a free entry that has not been handed out since the queue
// was last reset; no counter ever holds it.
inline constexpr uint16_t UnusedEntryMark = 0xffff;

// Once per battle, after the queues are allocated and MaxProc is set:
// clears the scores and resets both queues, every entry up to MaxProc.
void InitQueues(World& world);

// Every round, before placement: one process in entry 0 (its Address is left
// for placement to set) and every other entry up to MaxProc free, in order.
// Costs what the last round handed out: it relies on the queue having been
// left by InitQueues and the step since, as a round leaves it.
void ResetQueue(World& world, int w);

// Links from entry `from` to entry `to` along warrior w's ring, at least one;
// with from == to == Current it is the length of the ring.
int CountProcesses(const World& world, int w, uint16_t from, uint16_t to);

// The processes warrior w has left: the length of its ring, or none once its
// last process has died and decided the round (its entry stays in the ring).
int LiveProcesses(const World& world, int w);

}  // namespace skarmix
