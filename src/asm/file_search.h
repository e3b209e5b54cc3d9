// Where a warrior file named on the command line may be: the names to try,
// in order, built from the Directory and Extension lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace skarmix {

// Splits a ";"-separated list: a leading ";" or two in a row give an empty
// entry, a trailing ";" gives none, and an empty list has no entries.
std::vector<std::string> SplitList(std::string_view list);

// The names to try for the command-line argument ARG (already in capitals).
// A path (holding "\", "/" or ":") is tried as it is; a plain name in each
// directory, ".\" standing for an empty entry. A name without "." is tried
// with each extension in turn. A name comes once, where it first comes.
std::vector<std::string> WarriorCandidates(std::string_view arg, std::string_view directory,
                                           std::string_view extension);

}  // namespace skarmix
