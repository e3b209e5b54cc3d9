// Names and file names are bytes, not always UTF-8, and JSON holds only
// UTF-8. One rule for every JSON the round robin writes (the report, the
// rounds log, the results files), which gives back every string as it was:
// UTF-8 goes as it is; any other byte B goes as the private-use character
// U+EF00 + B (U+EF80 to U+EFFF), and so does each byte of a character of
// that range met in the text, so that it cannot be taken for such a byte.
#pragma once

#include <string>
#include <string_view>

namespace skarmix {

std::string JsonFromBytes(std::string_view bytes);
// The inverse, for UTF-8 text read from JSON.
std::string BytesFromJson(std::string_view text);

}  // namespace skarmix
