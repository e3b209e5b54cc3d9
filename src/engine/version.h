#pragma once

#include <string_view>

namespace skarmix {

inline constexpr std::string_view Title = "Skarmix 88 ";
// The release, as the build reads it for the package and --version prints it.
inline constexpr std::string_view Version = "1.00";
inline constexpr std::string_view VersionTag = "[Version 1.00]";
static_assert(VersionTag.size() == 14);
static_assert(VersionTag.substr(9, Version.size()) == Version);

}  // namespace skarmix
