/*
 * Decodes UTF-8 one character at a time and counts terminal columns from the result. DisplayWidth
 * steps through its text with Utf8Character and looks printable code points up in two range
 * tables. No state outlasts a call.
 */
#include "platform/utf8.h"

namespace skarmix {

namespace {

struct Range {
  char32_t first, last;
};

// The combining marks of the common scripts' blocks.
constexpr Range Combining[] = {
    {0x0300, 0x036f}, {0x0483, 0x0489}, {0x0591, 0x05bd}, {0x0610, 0x061a}, {0x064b, 0x065f},
    {0x0e31, 0x0e31}, {0x0e34, 0x0e3a}, {0x1ab0, 0x1aff}, {0x1dc0, 0x1dff}, {0x200b, 0x200f},
    {0x20d0, 0x20ff}, {0xfe00, 0xfe0f}, {0xfe20, 0xfe2f}};
// Characters a terminal gives two columns.
constexpr Range Wide[] = {
    {0x1100, 0x115f}, {0x2e80, 0x303e},   {0x3041, 0x33ff},   {0x3400, 0x4dbf},  {0x4e00, 0x9fff},
    {0xa000, 0xa4cf}, {0xac00, 0xd7a3},   {0xf900, 0xfaff},   {0xfe30, 0xfe4f},  {0xff00, 0xff60},
    {0xffe0, 0xffe6}, {0x1f300, 0x1f64f}, {0x1f900, 0x1f9ff}, {0x20000, 0x3fffd}};

bool In(const auto& ranges, char32_t code) {
  for (const Range& range : ranges)
    if (code >= range.first && code <= range.last) return true;
  return false;
}

}  // namespace

size_t Utf8Character(std::string_view text, char32_t& code) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.empty() || byte(0) > 0xF4) return 0;
  if (byte(0) < 0x80) {
    code = byte(0);
    return 1;
  }
  size_t length = byte(0) >= 0xF0 ? 4 : byte(0) >= 0xE0 ? 3 : byte(0) >= 0xC0 ? 2 : 0;
  if (length == 0 || text.size() < length) return 0;
  // The shift keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82
  // AC gives 0x2, 0x82, then 0x20AC.
  code = byte(0) & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    // CODE holds a partial value by now, so callers must go by the length.
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  // Indexed by length: C0 80 decodes to 0, below 0x80, and is refused as overlong.
  constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  bool wellFormed =
      code >= Smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  return wellFormed ? length : 0;
}

size_t DisplayWidth(std::string_view text) {
  size_t width = 0;
  while (!text.empty()) {
    char32_t code = 0;
    size_t length = Utf8Character(text, code);
    // Stepping over just one byte keeps the loop moving and lets decoding resume at the next.
    if (length == 0) {
      length = 1;
      width += 1;
    } else if (code < 0x20 || (code >= 0x7f && code <= 0x9f) || In(Combining, code)) {
    } else {
      width += In(Wide, code) ? 2 : 1;
    }
    text.remove_prefix(length);
  }
  return width;
}

}  // namespace skarmix
