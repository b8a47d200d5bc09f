/*
 * Checks that the typed readers of an environment variable agree on what an unset, numeric or
 * textual value means, and that the default and set helpers differ in what they overwrite. All
 * tests share one variable, removed before and after each of them, so neither the caller's
 * environment nor the test order matters.
 */
#include "kelprun/env.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kelprun {
namespace {

constexpr const char* kName = "KELPRUN_ENV_TEST_SWITCH";

class EnvReader : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv(kName); }
  void TearDown() override { unsetenv(kName); }
  static void set(const char* value) {
    if (value != nullptr) {
      setenv(kName, value, 1);
    } else {
      unsetenv(kName);
    }
  }
};

TEST_F(EnvReader, EachFormReadsTheSameVariable) {
  // Numbers take C prefixes, so 0x20 is 32 and 017 is octal 15, and trailing text as in 12x gives
  // no number. The switch is off for 0, 0x20 and 017 alike, while 12x and yes turn it on.
  struct Case {
    const char* value;  // nullptr: not set
    bool flag;
    bool switch_on;
    std::optional<u64> number;
  } cases[] = {
      {nullptr, false, false, std::nullopt}, {"", true, false, std::nullopt},
      {"0", true, false, 0},                 {"1", true, true, 1},
      {"0x20", true, false, 32},             {"017", true, false, 15},
      {"12x", true, true, std::nullopt},     {"yes", true, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    set(c.value);
    EXPECT_EQ(env_value(kName).has_value(), c.value != nullptr);
    EXPECT_EQ(env_text(kName), c.value ? c.value : "");
    EXPECT_EQ(env_string(kName), c.value ? std::optional<std::string>(c.value) : std::nullopt);
    EXPECT_EQ(env_flag(kName), c.flag);
    EXPECT_EQ(env_switch_on(kName), c.switch_on);
    EXPECT_EQ(env_unsigned(kName), c.number);
  }
}

TEST_F(EnvReader, ADefaultNeverReplacesAValueEvenAnEmptyOne) {
  env_default(kName, "1");
  EXPECT_EQ(env_text(kName), "1");
  set("");
  env_default(kName, "1");
  EXPECT_EQ(env_value(kName), std::optional<std::string_view>(""));
  set("0");
  env_default(kName, "1");
  EXPECT_EQ(env_text(kName), "0");
}

TEST_F(EnvReader, ASetReplacesTheValueAndAnEmptyOneRemovesIt) {
  set("0");
  env_set(kName, "1");
  EXPECT_EQ(env_text(kName), "1");
  env_set(kName, "");
  EXPECT_FALSE(env_value(kName).has_value());
}

}  // namespace
}  // namespace kelprun
