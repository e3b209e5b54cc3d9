// The round robin program: options in, warriors assembled, every pair
// fought, standings out.
#pragma once

#include <string>
#include <vector>

#include "hill/hill_console.h"

namespace skarmix {

// Runs the round robin on ARGS (without the program name) and returns its
// exit code. A stop signal ends the run with the standings of the finished
// pairs; the caller then ends the process by that signal.
int RunHill(HillConsole& console, const std::vector<std::string>& args,
            const std::string& programName);

}  // namespace skarmix
