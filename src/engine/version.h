#pragma once

#include <string_view>

namespace skarmix {

inline constexpr std::string_view Title = "Skarmix 88 ";
inline constexpr std::string_view VersionTag = "[Version 1.00]";
static_assert(VersionTag.size() == 14);

}  // namespace skarmix
