// What the machine offers this process.
#pragma once

namespace skarmix {

// The cores this process may run on (its affinity mask), at least 1.
int UsableCores();

}  // namespace skarmix
