/*
 * Asks the kernel's affinity mask first, then the standard library's count, and settles for 1 when
 * neither answers.
 */
#include "platform/cores.h"

#include <sched.h>

#include <thread>

namespace skarmix {

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace skarmix
