/*
 * Resolves names written with either slash and in any letter case to paths on disk, replaces files
 * by renaming a finished copy, and reads text by lines. Find and WritePath walk a name's
 * components through MatchComponent, which lists a folder only when the exact spelling fails.
 * ReplacementFile needs Create, then Write, then Commit; a failure goes through Fail, which drops
 * the file, so Write and Commit return false until the next Create. TextFile draws on a file or on
 * text in memory, both behind Get.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace skarmix {

namespace {

std::string Capitals(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// Any uses lstat so that a link to nothing still counts; the other kinds follow links and judge
// what they lead to.
bool Exists(const std::string& path, FileFinder::Want want) {
  struct stat st {};
  if (want == FileFinder::Want::Any) return lstat(path.c_str(), &st) == 0;
  if (stat(path.c_str(), &st) != 0) return false;
  return want == FileFinder::Want::Folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir == "/") return "/" + name;
  return dir + "/" + name;
}

// NAME cut at its separators, "\\" or "/".
std::vector<std::string> SplitName(std::string_view name) {
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (c == '/' || c == '\\')
      parts.emplace_back();
    else
      parts.back().push_back(c);
  }
  return parts;
}

// A name that starts with a separator starts at the root.
std::string StartOf(const std::vector<std::string>& parts) {
  return parts.size() > 1 && parts[0].empty() ? "/" : "";
}

}  // namespace

const FileFinder::Folder& FileFinder::Entries(const std::string& dir) {
  // Map nodes do not move, so a reference returned earlier stays good when later folders are
  // added.
  auto [at, added] = folders_.try_emplace(dir);
  if (!added) return at->second;
  // A folder that cannot be read has no entries to match.
  if (DIR* d = opendir(dir.empty() ? "." : dir.c_str())) {
    while (dirent* entry = readdir(d)) at->second.emplace(Capitals(entry->d_name), entry->d_name);
    closedir(d);
  }
  return at->second;
}

std::optional<std::string> FileFinder::MatchComponent(const std::string& dir,
                                                      const std::string& component, Want want) {
  std::string exact = Join(dir, component);
  if (component == "." || component == ".." || Exists(exact, want)) return exact;
  std::optional<std::string> found;
  int matches = 0;
  auto [first, last] = Entries(dir).equal_range(Capitals(component));
  for (auto it = first; it != last; ++it) {
    std::string path = Join(dir, it->second);
    if (!Exists(path, want)) continue;
    ++matches;
    found = path;
  }
  // With files "Readme" and "README" on disk, "readme" counts 2 matches and finds nothing; a
  // folder "ReadMe" would not count when a file is wanted.
  if (matches != 1) return std::nullopt;
  return found;
}

std::optional<std::string> FindFile(std::string_view name) {
  return FileFinder().Find(name);
}

std::optional<std::string> FileFinder::Find(std::string_view name) {
  const std::vector<std::string> parts = SplitName(name);
  if (parts.back().empty()) return std::nullopt;
  std::string path = StartOf(parts);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;  // "a//b" is "a/b"
    std::optional<std::string> next =
        MatchComponent(path, parts[i], i + 1 < parts.size() ? Want::Folder : Want::File);
    if (!next) return std::nullopt;
    path = *next;
  }
  return path;
}

std::vector<std::string> FileFinder::MatchAll(std::string_view name) {
  const std::vector<std::string> parts = SplitName(name);
  std::vector<std::string> paths = {StartOf(parts)};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;
    const Want want = i + 1 < parts.size() ? Want::Folder : Want::File;
    std::vector<std::string> next;
    for (const std::string& path : paths) {
      // An exact spelling ends the search in this folder only; other folders in paths may still
      // add their variants. With "Ab/x" and "AB/x" on disk, "ab/x" gives both.
      if (std::string exact = Join(path, parts[i]); Exists(exact, want)) {
        next.push_back(exact);
        continue;
      }
      auto [first, last] = Entries(path).equal_range(Capitals(parts[i]));
      for (auto it = first; it != last; ++it)
        if (std::string match = Join(path, it->second); Exists(match, want)) next.push_back(match);
    }
    paths = std::move(next);
  }
  return paths;
}

std::string WritePath(std::string_view name) {
  const std::vector<std::string> parts = SplitName(name);
  std::string path = StartOf(parts);
  FileFinder finder;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i].empty()) continue;
    path = finder.MatchComponent(path, parts[i], FileFinder::Want::Folder)
               .value_or(Join(path, parts[i]));
  }
  return finder.MatchComponent(path, parts.back(), FileFinder::Want::Any)
      .value_or(Join(path, parts.back()));
}

WriteTarget FindWriteTarget(std::string_view name) {
  // FindFile comes first because it counts regular files only: with a folder "Log" and a file
  // "LOG", "log" is ambiguous to WritePath but means "LOG" here.
  const std::string path = FindFile(name).value_or(WritePath(name));
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return {WriteTarget::Kind::New, path};
  // The stat call overwrites the link's data with its target's, so the regular-file test below
  // judges the file the link leads to.
  if (S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0)
    return {WriteTarget::Kind::DanglingLink, path};
  if (!S_ISREG(st.st_mode)) return {WriteTarget::Kind::NotRegular, path};
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return {WriteTarget::Kind::Regular, path};
  WriteTarget target{WriteTarget::Kind::Regular, real};
  std::free(real);
  return target;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<uint64_t> FreeSpace(const std::string& folder, std::string& error) {
  struct statvfs fs {};
  if (statvfs(folder.c_str(), &fs) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  // f_bavail counts units of f_frsize bytes; it is widened first so that the product has 64 bits.
  return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
}

ReplacementFile::~ReplacementFile() {
  Abandon();
}

bool ReplacementFile::Create(const std::string& path) {
  Abandon();
  path_ = path;
  // A file without a name until Commit: a process killed before then (by
  // SIGQUIT or SIGKILL) leaves nothing behind. Where the file system has no
  // such files, a named temporary one.
  int fd = open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    temp_ = TemporaryName(0) + "XXXXXX";
    fd = mkstemp(temp_.data());
  }
  if (fd < 0) {
    temp_.clear();  // nothing was made
    return Fail();
  }
  // Both ways make the file private; give it the mode of the file it
  // replaces, or else the mode a new file gets.
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    fchmod(fd, st.st_mode & 07777);
  } else {
    // umask can only be read by setting it, so it is put back at once. fchmod ignores it, hence
    // the masking by hand: 022 turns 0666 into 0644.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  file_ = fdopen(fd, "wb");
  if (!file_) {
    // Fail reads errno before close can change it; file_ is still null, so Abandon does not close
    // the descriptor and it must be closed here.
    Fail();
    close(fd);
    return false;
  }
  return true;
}

// Staying in the target's folder keeps the final rename within one file system. For "out/r" in
// process 42, attempt 1 gives "out/.r.42.1".
std::string ReplacementFile::TemporaryName(int attempt) const {
  return FolderOf(path_) + "/." + path_.substr(path_.rfind('/') + 1) + "." +
         std::to_string(getpid()) + "." + std::to_string(attempt);
}

bool ReplacementFile::NameIt() {
  const std::string self = "/proc/self/fd/" + std::to_string(fileno(file_));
  for (int attempt = 1;; ++attempt) {
    temp_ = TemporaryName(attempt);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    // linkat refuses a name already taken, and EEXIST moves on to the next number. The refused
    // name must not stay in temp_, or Abandon would remove a file that is not ours.
    temp_.clear();
    if (errno != EEXIST || attempt == 100) return false;
  }
}

bool ReplacementFile::Write(std::string_view text) {
  if (!file_) return false;
  if (std::fwrite(text.data(), 1, text.size(), file_) == text.size()) return true;
  return Fail();
}

bool ReplacementFile::Commit() {
  if (!file_) return false;
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  const bool written = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
  if (!written || (temp_.empty() && !NameIt())) return Fail();
  const int closed = std::fclose(file_);
  // fclose ends the stream even when it fails, so the pointer is cleared before Fail can lead
  // Abandon to close it twice.
  file_ = nullptr;
  if (closed != 0 || std::rename(temp_.c_str(), path_.c_str()) != 0) return Fail();
  temp_.clear();
  return true;
}

bool ReplacementFile::Fail() {
  error_ = std::strerror(errno);
  Abandon();
  return false;
}

void ReplacementFile::Abandon() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) std::remove(temp_.c_str());
  temp_.clear();
}

TextFile::~TextFile() {
  Close();
}

bool TextFile::Open(const std::string& path) {
  Close();
  atEnd_ = false;
  file_ = std::fopen(path.c_str(), "rb");
  return file_ != nullptr;
}

void TextFile::OpenText(std::string_view text) {
  Close();
  atEnd_ = false;
  text_ = text;
  textPos_ = 0;
}

int TextFile::Get() {
  if (file_) return std::fgetc(file_);
  if (textPos_ >= text_->size()) return EOF;
  // Through unsigned char, byte 0xFF comes back as 255 and not as -1, which is EOF.
  return static_cast<unsigned char>((*text_)[textPos_++]);
}

bool TextFile::ReadLine(std::string& line) {
  line.clear();
  if ((!file_ && !text_) || atEnd_) return false;
  int c = Get();
  // Nothing before the end means no line, so a final "\n" adds no empty one; atEnd_ also keeps
  // later calls from reading past a Ctrl-Z.
  atEnd_ = c == EOF || c == EndOfText;
  if (atEnd_) return false;
  for (; c != EOF && c != '\n'; c = Get()) {
    // The characters before a Ctrl-Z still make a line.
    atEnd_ = c == EndOfText;
    if (atEnd_) break;
    // One character over the limit is kept to show that the line is too long: 255 characters plus
    // "\r" make 256, and the cut to 255 drops the "\r".
    if (line.size() < MaxLine + 1) line.push_back(static_cast<char>(c));
  }
  // "\r\n" ends a line like "\n"; the carriage return is not part of it.
  if (!line.empty() && line.back() == '\r' && line.size() <= MaxLine) line.pop_back();
  if (line.size() > MaxLine) line.resize(MaxLine);
  return true;
}

void TextFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  text_.reset();
}

}  // namespace skarmix
