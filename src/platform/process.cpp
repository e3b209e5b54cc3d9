/*
 * Answers questions about the running process by asking the system afresh on each call; where a
 * lookup can fail, a fallback value stands in for an error.
 */
#include "platform/process.h"

#include <langinfo.h>
#include <locale.h>
#include <sched.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <thread>

namespace skarmix {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool LocaleUsesUtf8() {
  // Null when the named locale is not installed; the process's own locale stays unchanged.
  if (locale_t locale = newlocale(LC_CTYPE_MASK, "", nullptr)) {
    const bool utf8 = std::string_view(nl_langinfo_l(CODESET, locale)) == "UTF-8";
    freelocale(locale);
    return utf8;
  }
  std::string name;
  // The first non-empty value wins, so an empty LC_ALL counts as unset.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (name.empty()) name = EnvironmentValue(variable);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

std::string ProgramPath(const char* argv0) {
  char buffer[4096];
  // readlink adds no terminator, so n alone gives the length.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) return std::string(buffer, static_cast<size_t>(n));
  return argv0 ? argv0 : "skarmix";
}

uint32_t SeedFromTimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  // Microseconds stay below the factor, so neighbouring seconds cannot overlap before the 32-bit
  // wrap: 1 s 999999 us gives 2000002, 2 s gives 2000006.
  return static_cast<uint32_t>(now.tv_sec) * 1000003u + static_cast<uint32_t>(now.tv_usec);
}

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  // Returns 0 when the count is unknown.
  unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace skarmix
