// The command line: options, one configuration-file argument and the
// warrior files, each assembled the moment it is met.
#pragma once

#include <string>
#include <vector>

#include "app/program.h"

namespace skarmix {

// S88 is the value of the environment variable of that name ("" when unset).
void ReadOptions(Program& program, const std::vector<std::string>& args, const std::string& s88);

}  // namespace skarmix
