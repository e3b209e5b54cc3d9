// Files by DOS-style names on a file system that tells upper from lower case.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skarmix {

// Finds a file by a name in which "\" and "/" both separate directories.
// Each component is matched by its exact spelling first, otherwise by the one
// entry of its directory that matches it ignoring case (several such entries
// are ambiguous and match nothing). Returns the path as it is on disk, with
// "/" separators, or nothing when no regular file answers to the name.
std::optional<std::string> FindFile(std::string_view name);

// Finds files as FindFile does, but reads each folder at most once, for a
// search that tries many names. What it has read holds for its lifetime.
class FileFinder {
 public:
  std::optional<std::string> Find(std::string_view name);
  // The kinds of entry a component may match: a regular file (or a link
  // to one), a folder, or an entry of any kind, a link to nothing included.
  enum class Want { File, Folder, Any };
  // The entry of DIR ("" for the current directory) spelled COMPONENT,
  // exactly or else ignoring case, of the kind WANT.
  std::optional<std::string> MatchComponent(const std::string& dir, const std::string& component,
                                            Want want);
  // Every file NAME matches, each component by its exact spelling where
  // that exists and else by every entry that matches it ignoring case: more
  // than one where Find finds none because the name is ambiguous.
  std::vector<std::string> MatchAll(std::string_view name);

 private:
  // The entries of a folder, by their names in capitals.
  using Folder = std::multimap<std::string, std::string>;
  const Folder& Entries(const std::string& dir);

  std::map<std::string, Folder> folders_;
};

// The path to write a file named NAME to: its folders found as FindFile
// finds them, the file's own name matched as an entry of any kind, and a
// folder or name not found spelled as given.
std::string WritePath(std::string_view name);

// What stands where a file named NAME would be written: nothing yet, a
// regular file (or a link to one), or something a file must not replace.
struct WriteTarget {
  enum class Kind { New, Regular, NotRegular, DanglingLink };
  Kind What;
  // Where to write: for a link to a regular file, the file it points to,
  // so that the link stays a link.
  std::string Path;
};
WriteTarget FindWriteTarget(std::string_view name);

// The folder that holds PATH: "." for a bare name.
std::string FolderOf(const std::string& path);

// The bytes this user may still write on the file system that holds
// FOLDER; nothing, with the reason in ERROR, when it cannot be asked.
std::optional<uint64_t> FreeSpace(const std::string& folder, std::string& error);

// A file written beside its target, without a name (or under a temporary
// one) and renamed over the target only once complete, so that a failed
// write leaves whatever stood there. A file replaced keeps its permission bits. Until Commit
// succeeds, closing or destroying it removes the temporary file. Each failure keeps its reason in
// Error().
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  bool Create(const std::string& path);
  bool Write(std::string_view text);
  // Flushes the text to the disk and puts the file in the target's place.
  bool Commit();
  const std::string& Error() const { return error_; }

 private:
  bool Fail();
  void Abandon();
  // A name beside the target for the file not yet in its place.
  std::string TemporaryName(int attempt) const;
  // Gives the unnamed file its temporary name.
  bool NameIt();

  std::string path_;
  std::string temp_;  // empty while the file has no name, or when there is none
  std::FILE* file_ = nullptr;
  std::string error_;
};

// A text file read line by line. Line ends are "\n" or "\r\n"; a line longer
// than MaxLine characters is cut, the rest of it skipped. A Ctrl-Z ends the
// text, as DOS editors left one after the last line. The text may also be
// given in memory, and is then read the same way.
class TextFile {
 public:
  static constexpr size_t MaxLine = 255;
  static constexpr int EndOfText = 0x1A;

  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  bool Open(const std::string& path);
  // Reads TEXT as a file's contents; TEXT must outlive the reading.
  void OpenText(std::string_view text);
  bool ReadLine(std::string& line);
  void Close();

 private:
  int Get();  // the next character, or EOF

  std::FILE* file_ = nullptr;
  std::optional<std::string_view> text_;
  size_t textPos_ = 0;
  bool atEnd_ = false;  // a Ctrl-Z was met
};

}  // namespace skarmix
