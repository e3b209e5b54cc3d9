// What the program reads of its process's environment.
#include "platform/process.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace skarmix {
namespace {

TEST(Process, TheLocaleSaysWhetherTheTerminalTakesUtf8) {
  struct Case {
    const char* locale;  // as LC_ALL, which outranks LC_CTYPE and LANG
    bool utf8;
  } cases[] = {
      {"C.UTF-8", true},
      {"C", false},
      {"POSIX", false},
      // Locales this system lacks: their names tell.
      {"xx_YY.UTF-8", true},
      {"xx_YY.utf8", true},
      {"xx_YY.ISO-8859-1", false},
  };
  const char* saved = getenv("LC_ALL");
  const std::string kept = saved ? saved : "";
  for (const Case& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(LocaleUsesUtf8(), c.utf8) << c.locale;
  }
  if (saved)
    setenv("LC_ALL", kept.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

}  // namespace
}  // namespace skarmix
