// A battle UI that shows nothing and never has a key waiting. Tests,
// benchmarks and fuzz targets derive from it and override what they watch.
#pragma once

#include "engine/silent_ui.h"

namespace skarmix::test {

using QuietUi = SilentUi;

}  // namespace skarmix::test
