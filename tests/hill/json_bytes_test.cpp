// Names of any bytes through JSON and back.
#include "hill/json_bytes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace skarmix {
namespace {

TEST(JsonBytes, EveryNameComesBackAndUtf8StaysAsItIs) {
  struct Case {
    std::string bytes;
    std::string json;  // as written
  } cases[] = {
      {"imp.red", "imp.red"},
      {"caf\xc3\xa9.red", "caf\xc3\xa9.red"},  // UTF-8 as it is
      {"caf\xe9.red", "caf\xee\xbf\xa9.red"},  // Latin-1 é: U+EFE9
      {"\xff", "\xee\xbf\xbf"},
      // A character of the bytes' own range goes byte by byte.
      {"\xee\xbe\x80", "\xee\xbf\xae\xee\xbe\xbe\xee\xbe\x80"},
      {"\xc0\x80", "\xee\xbf\x80\xee\xbe\x80"},                  // too long a form of NUL
      {"\xed\xa0\x80", "\xee\xbf\xad\xee\xbe\xa0\xee\xbe\x80"},  // a surrogate
      {"\xf8\x90\x80\x80", "\xee\xbf\xb8\xee\xbe\x90\xee\xbe\x80\xee\xbe\x80"},
      {"a\xe2\x82", "a\xee\xbf\xa2\xee\xbe\x82"},  // cut short
  };
  for (const Case& c : cases) {
    const std::string json = JsonFromBytes(c.bytes);
    EXPECT_EQ(json, c.json) << c.bytes;
    // Valid UTF-8: the JSON writer takes it as it is.
    const std::string dumped = nlohmann::json(json).dump();
    EXPECT_EQ(BytesFromJson(nlohmann::json::parse(dumped).get<std::string>()), c.bytes) << c.bytes;
  }
}

}  // namespace
}  // namespace skarmix
