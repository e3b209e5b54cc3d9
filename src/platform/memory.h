// How much memory this run can still get, for the status window.
#pragma once

#include <cstdint>

namespace skarmix {

struct FreeMemory {
  uint64_t Total;         // bytes the process can still obtain
  uint64_t LargestBlock;  // the largest single allocation among them
};

// The memory the system can hand out without swapping (MemAvailable),
// bounded by what the process's address-space and data limits leave.
// Address space is flat here, so the largest block is that same amount.
FreeMemory AvailableMemory();

}  // namespace skarmix
