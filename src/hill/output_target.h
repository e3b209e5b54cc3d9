// Where a run's own files go (--rounds-log, --results), one rule for both.
// A new name, or a regular file (through a link to one, which stays a link),
// is written as a file. A FIFO or pipe (a shell's >(...) is /dev/fd/N) or a
// character device (a terminal, /dev/null) is written into straight, as a
// stream that is never replaced. Anything else (a folder, a link to nothing,
// a socket, a block device) is not the user's file to replace: refused.
#pragma once

#include <string>
#include <vector>

#include "hill/hill_warrior.h"
#include "platform/file_identity.h"

namespace skarmix {

struct OutputTarget {
  std::string refusal;  // "Can't write the rounds log NAME": a message's start
  std::string path;     // where to write
  bool stream = false;
  FileIdentity identity;
};

// The target of the output named NAME; REFUSAL begins the message of the
// ResultsError thrown when it may not be written.
OutputTarget FindOutputTarget(const std::string& name, const std::string& refusal);

// Refuses, with a ResultsError, a store (STORE; empty for none) that is one
// of WARRIORS, and an output of OUTPUTS that is the store, a warrior or an
// earlier output (what keeps nothing, as /dev/null, may be shared), so that
// no output destroys an input or another output. Each output comes with
// what it is called when a later one is refused for it ("the results file").
void CheckOutputsApart(const std::string& store, const std::vector<HillWarrior>& warriors,
                       const std::vector<std::pair<const OutputTarget*, std::string>>& outputs);

}  // namespace skarmix
