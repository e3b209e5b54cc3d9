// Which file a name stands for, to tell two names of one file apart from two
// files: the file itself when it exists, else where it would be made.
#pragma once

#include <sys/types.h>

#include <string>

namespace skarmix {

struct FileIdentity {
  bool exists = false;
  bool characterDevice = false;  // a terminal or /dev/null: it keeps nothing
  dev_t device = 0;              // of the file links lead to, when it exists
  ino_t inode = 0;
  std::string path;  // when it does not exist: absolute, its folder resolved
};

FileIdentity IdentifyFile(const std::string& path);

bool SameFile(const FileIdentity& a, const FileIdentity& b);

}  // namespace skarmix
