// Writing a stretch of the core to a text file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "interact/session.h"
#include "platform/files.h"

namespace skarmix {

// The bytes free on the file system that holds a folder (FreeSpace's form):
// the dialog asks the real file system unless a test stands in for it.
using FreeSpaceProbe =
    std::function<std::optional<uint64_t>(const std::string& folder, std::string& error)>;

// The dump dialog, opened with the stretch START..END (around the core).
void DumpCoreDialog(Session& session, uint16_t start, uint16_t end,
                    const FreeSpaceProbe& freeSpace = FreeSpace);

}  // namespace skarmix
