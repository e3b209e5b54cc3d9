// UTF-8 as terminals and JSON take it.
#pragma once

#include <cstddef>
#include <string_view>

namespace skarmix {

// The length of the well-formed UTF-8 character that starts TEXT, its code
// point in CODE; 0 when TEXT does not start with one. Overlong forms and
// surrogates are not well-formed: a terminal might read them as controls.
size_t Utf8Character(std::string_view text, char32_t& code);

// The columns TEXT takes on a terminal: two for a wide (East Asian) character
// or emoji, none for a combining mark or a control character, one for any
// other character and for each byte that is not part of one.
size_t DisplayWidth(std::string_view text);

}  // namespace skarmix
