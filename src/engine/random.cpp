/*
 * Mixes the clock's seconds and microseconds into 32 bits, wrapping on overflow.
 */
#include "engine/random.h"

#include <sys/time.h>

namespace skarmix {

uint32_t SeedFromTimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  return static_cast<uint32_t>(now.tv_sec) * 1000003u + static_cast<uint32_t>(now.tv_usec);
}

}  // namespace skarmix
