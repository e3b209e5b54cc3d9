// Settings out of range: an error naming the setting and skarmix-hill's limit.
#include "skarmix/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "api_fixture.h"

namespace skarmix {
namespace {

TEST(ApiSettings, OutOfRangeNamesTheLimit) {
  // The four numbers are core size, cycles, processes and instructions. Each case breaks one of
  // them, mostly by a single step past its limit, and leaves the others valid so that the message
  // can only name that one.
  const struct Case {
    api::Settings settings;
    std::string message;
  } cases[] = {
      {{0, 80000, 8000, 100}, "core_size must be 1 - 10000, not 0"},
      {{10001, 80000, 8000, 100}, "core_size must be 1 - 10000, not 10001"},
      {{8000, 0, 8000, 100}, "cycles must be 1 - 1000000, not 0"},
      {{8000, 1000001, 8000, 100}, "cycles must be 1 - 1000000, not 1000001"},
      {{8000, 80000, -5, 100}, "max_proc must be 1 - 10000, not -5"},
      {{8000, 80000, 10001, 100}, "max_proc must be 1 - 10000, not 10001"},
      {{8000, 80000, 8000, 0}, "max_instr must be 1 - 240, not 0"},
      {{8000, 80000, 8000, 241}, "max_instr must be 1 - 240, not 241"},
  };
  for (const Case& c : cases) {
    try {
      api::Validate(c.settings);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const api::SettingsError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
    // The source itself is valid, so the settings are the only reason for assembly to fail: it has
    // to check them too, without a call to Validate before it.
    EXPECT_THROW(api::Warrior::FromSource("mov 0, 1\n", c.settings), api::SettingsError)
        << c.message;
  }
  // The limits themselves are in range.
  api::Validate({1, 1, 1, 1});
  // An exception here would fail the test, so no further check is needed.
  api::Validate({10000, 1000000, 10000, 240});
}

TEST(ApiSettings, RunOptionsOutOfRange) {
  const api::Warrior imp = test::HillWarrior("imp.red");
  auto with = [](long rounds, int jobs, api::Settings settings) {
    return test::Options(rounds, 1, jobs, settings);
  };
  // The upper limit on rounds is the round robin's 100000, not the 128 of a single battle in the
  // same table row.
  const struct Case {
    api::RunOptions options;
    std::string message;
  } cases[] = {
      {with(0, 1, {}), "rounds must be 1 - 100000, not 0"},
      {with(100001, 1, {}), "rounds must be 1 - 100000, not 100001"},
      {with(10, 4097, {}), "jobs must be at most 4096, not 4097"},
      {with(10, 1, {8000, 0, 8000, 100}), "cycles must be 1 - 1000000, not 0"},
      // Fields assembled for a larger core would lie outside a smaller one.
      {with(10, 1, {800, 80000, 8000, 100}),
       test::HillWarriors + "imp.red was assembled for a core of 8000 cells, not 800"},
  };
  for (const Case& c : cases) {
    try {
      // The warrior fights itself, since the options have to be refused whoever takes part. It was
      // assembled for 8000 cells, which the last case depends on.
      api::Match(imp, imp, c.options);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const api::SettingsError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace skarmix
