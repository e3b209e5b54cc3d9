#include "asm/file_search.h"

namespace skarmix {

namespace {

void AddWithExtensions(std::vector<std::string>& names, const std::string& base, bool hasExtension,
                       const std::vector<std::string>& extensions) {
  if (hasExtension) {
    names.push_back(base);
    return;
  }
  for (const std::string& extension : extensions) names.push_back(base + "." + extension);
}

}  // namespace

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> entries;
  std::string entry;
  for (char c : list) {
    if (c == ';') {
      entries.push_back(std::move(entry));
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
  std::vector<std::string> names;
  if (isPath) {
    AddWithExtensions(names, std::string(arg), hasExtension, extensions);
    return names;
  }
  for (const std::string& dir : SplitList(directory)) {
    std::string base = (dir.empty() ? std::string(".") : dir) + "\\" + std::string(arg);
    AddWithExtensions(names, base, hasExtension, extensions);
  }
  return names;
}

}  // namespace skarmix
