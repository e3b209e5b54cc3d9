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

// Once per battle, after the queues are allocated: clears the scores and
// resets both queues.
void InitQueues(World& world);

// Every round, before placement: one process in entry 0 (its Address is left
// for placement to set) and every other entry up to MaxProc free.
void ResetQueue(World& world, int w);

// Links from entry `from` to entry `to` along warrior w's ring, at least one;
// with from == to == Current it is the number of live processes.
int CountProcesses(const World& world, int w, uint16_t from, uint16_t to);

}  // namespace skarmix
