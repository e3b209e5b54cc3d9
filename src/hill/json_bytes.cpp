#include "hill/json_bytes.h"

#include "platform/utf8.h"

namespace skarmix {

namespace {

constexpr char32_t ByteBase = 0xef00;  // byte B stands as U+EF00 + B

bool StandsForByte(char32_t code) {
  return code >= ByteBase + 0x80 && code <= ByteBase + 0xff;
}

void AddCharacter(std::string& text, char32_t code) {
  // Only the three-byte form is needed: U+EF80 to U+EFFF.
  text += static_cast<char>(0xe0 | code >> 12);
  text += static_cast<char>(0x80 | (code >> 6 & 0x3f));
  text += static_cast<char>(0x80 | (code & 0x3f));
}

}  // namespace

std::string JsonFromBytes(std::string_view bytes) {
  std::string text;
  while (!bytes.empty()) {
    char32_t code = 0;
    size_t length = Utf8Character(bytes, code);
    if (length > 0 && !StandsForByte(code)) {
      text += bytes.substr(0, length);
    } else {
      // A byte of no character, or each byte of one that would be misread.
      if (length == 0) length = 1;
      for (size_t i = 0; i < length; ++i)
        AddCharacter(text, ByteBase + static_cast<unsigned char>(bytes[i]));
    }
    bytes.remove_prefix(length);
  }
  return text;
}

std::string BytesFromJson(std::string_view text) {
  std::string bytes;
  while (!text.empty()) {
    char32_t code = 0;
    size_t length = Utf8Character(text, code);
    if (length == 0) length = 1;  // not from a JSON reader: kept as it is
    if (length == 3 && StandsForByte(code))
      bytes += static_cast<char>(code - ByteBase);
    else
      bytes += text.substr(0, length);
    text.remove_prefix(length);
  }
  return bytes;
}

}  // namespace skarmix
