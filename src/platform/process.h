// What the running process learns from the system: its environment and
// locale, its program file, the time of day that seeds a battle and the
// cores it may run on.
#pragma once

#include <cstdint>
#include <string>

namespace skarmix {

// The value of the environment variable NAME, "" when it is unset.
std::string EnvironmentValue(const char* name);

// The character set of the locale the environment names (LC_ALL, LC_CTYPE,
// LANG) is UTF-8; for a locale this system lacks, its name tells.
bool LocaleUsesUtf8();

// The program file as the system knows it, else ARGV0, for the name in the
// usage text.
std::string ProgramPath(const char* argv0);

// A seed for the battle's random generator from the time of day.
uint32_t SeedFromTimeOfDay();

// The cores this process may run on (its affinity mask), at least 1.
int UsableCores();

}  // namespace skarmix
