// Configuration files: one setting per line, KEY VALUE or KEY = VALUE.
#pragma once

#include <string>

#include "engine/state.h"
#include "platform/console.h"

namespace skarmix {

// Reads one configuration file into the settings and the warriors' display
// styles. Returns only when the whole file was accepted; any error ends the
// program with its message.
void ReadConfigFile(World& world, Console& console, const std::string& fileName);

}  // namespace skarmix
