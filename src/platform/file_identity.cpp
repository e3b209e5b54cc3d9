/*
 * Names an existing file by device and inode and a missing one by its resolved path, so that
 * SameFile compares like with like.
 */
#include "platform/file_identity.h"

#include <stdlib.h>
#include <sys/stat.h>

#include "platform/files.h"

namespace skarmix {

FileIdentity IdentifyFile(const std::string& path) {
  FileIdentity identity;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    identity.exists = true;
    identity.characterDevice = S_ISCHR(st.st_mode);
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    return identity;
  }
  // Two spellings of one new file ("r" and "./r") meet in its folder's
  // real path.
  const std::string folder = FolderOf(path);
  const std::string name = path.substr(path.rfind('/') + 1);
  char* real = realpath(folder.c_str(), nullptr);
  // The root already ends in its slash: "/" and "r" give "/r", "/tmp" and "r" give "/tmp/r". A
  // folder that cannot be resolved leaves the path as given.
  identity.path = real ? std::string(real) + (real[1] ? "/" : "") + name : path;
  std::free(real);
  return identity;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists != b.exists) return false;
  if (a.exists) return a.device == b.device && a.inode == b.inode;
  return a.path == b.path;
}

}  // namespace skarmix
