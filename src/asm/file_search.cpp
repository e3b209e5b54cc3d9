/*
 * Builds the candidate names for a warrior file without touching the disk: the lists are split,
 * each directory is joined with the argument and each extension, and NameList drops repeats while
 * keeping first-come order. An empty directory list gives a plain name no candidates.
 */
#include "asm/file_search.h"

#include <unordered_set>
#include <utility>

namespace skarmix {

namespace {

// The names to try, each once: a name met again would only give the same
// answer again.
class NameList {
 public:
  void Add(std::string name) {
    // The set takes a copy, so the name can still be moved into the list.
    if (seen_.insert(name).second) names_.push_back(std::move(name));
  }
  std::vector<std::string> Take() { return std::move(names_); }

 private:
  std::vector<std::string> names_;
  std::unordered_set<std::string> seen_;
};

void AddWithExtensions(NameList& names, const std::string& base, bool hasExtension,
                       const std::vector<std::string>& extensions) {
  if (hasExtension) {
    names.Add(base);
    return;
  }
  for (const std::string& extension : extensions) names.Add(base + "." + extension);
}

}  // namespace

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> entries;
  std::string entry;
  for (char c : list) {
    if (c == ';') {
      entries.push_back(std::move(entry));
      // A moved-from string has no guaranteed content, so it is emptied before reuse.
      entry.clear();
    } else {
      entry += c;
    }
  }
  if (!entry.empty()) entries.push_back(std::move(entry));
  return entries;
}

std::vector<std::string> WarriorCandidates(std::string_view arg, std::string_view directory,
                                           std::string_view extension) {
  bool hasExtension = arg.find('.') != std::string_view::npos;
  bool isPath = arg.find_first_of("\\/:") != std::string_view::npos;
  std::vector<std::string> extensions = SplitList(extension);
  NameList names;
  if (isPath) {
    AddWithExtensions(names, std::string(arg), hasExtension, extensions);
    return names.Take();
  }
  // With directories ";WAR" and extensions "RED;COR", IMP gives .\IMP.RED, .\IMP.COR, WAR\IMP.RED,
  // WAR\IMP.COR: directories vary slowest.
  for (const std::string& dir : SplitList(directory)) {
    std::string base = (dir.empty() ? std::string(".") : dir) + "\\" + std::string(arg);
    AddWithExtensions(names, base, hasExtension, extensions);
  }
  return names.Take();
}

}  // namespace skarmix
