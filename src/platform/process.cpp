#include "platform/process.h"

#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>

namespace skarmix {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string ProgramPath(const char* argv0) {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) return std::string(buffer, static_cast<size_t>(n));
  return argv0 ? argv0 : "skarmix";
}

uint32_t SeedFromTimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  return static_cast<uint32_t>(now.tv_sec) * 1000003u + static_cast<uint32_t>(now.tv_usec);
}

}  // namespace skarmix
