#include "platform/memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

namespace skarmix {

namespace {

// The value of a "Key:   N kB" line of a /proc status file, in bytes.
uint64_t ProcKilobytes(const char* path, const std::string& key) {
  std::ifstream file(path);
  std::string name;
  uint64_t value = 0;
  while (file >> name) {
    if (name == key && file >> value) return value * 1024;
    file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return std::numeric_limits<uint64_t>::max();
}

// What a resource limit leaves above what is in use already.
uint64_t LimitLeft(int resource, const std::string& usedKey) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::numeric_limits<uint64_t>::max();
  const uint64_t used = ProcKilobytes("/proc/self/status", usedKey);
  return used < limit.rlim_cur ? limit.rlim_cur - used : 0;
}

}  // namespace

FreeMemory AvailableMemory() {
  uint64_t total = ProcKilobytes("/proc/meminfo", "MemAvailable:");
  total = std::min({total, LimitLeft(RLIMIT_AS, "VmSize:"), LimitLeft(RLIMIT_DATA, "VmData:")});
  if (total == std::numeric_limits<uint64_t>::max()) total = 0;  // nothing could be read
  return {total, total};
}

}  // namespace skarmix
