// The replay list's date and length texts, with recording times of any length.
#include "talvok/replay_menu/replay_texts.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(ReplayTextsTest, DatesTakeSlashesAndTheMinuteAndShortTextsStay) {
  struct Case {
    std::string recorded, date, list_date;
  };
  // The change starts at 16 characters, enough to reach the minute; one fewer is kept as it came.
  // The list form drops the first five characters, and 2026, shorter than that, gives an empty
  // text.
  const Case cases[] = {
      {"2026-12-30 16:31:05", "2026/12/30 16:31", "12/30 16:31"},
      {"2026-12-30T16:31:05.250", "2026/12/30 16:31", "12/30 16:31"},
      {"2026-12-30 16:31", "2026/12/30 16:31", "12/30 16:31"},
      {"2026-12-30 16:3", "2026-12-30 16:3", "12-30 16:3"},
      {"2026-", "2026-", ""},
      {"2026", "2026", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_replay_date(c.recorded), c.date) << c.recorded;
    EXPECT_EQ(format_replay_list_date(c.recorded), c.list_date) << c.recorded;
  }
}

TEST(ReplayTextsTest, LengthsAreMinutesAndTwoDigitSeconds) {
  struct Case {
    kelprun::u64 ticks;
    kelprun::u32 rate;
    const char* text;
  };
  // 5430 ticks at 30 a second are 181 seconds, so 3:01. A rate of 0 gives 0:00 instead of a
  // division by zero, and the largest 64-bit count still comes out whole.
  const Case cases[] = {{0, 60, "0:00"},       {59, 60, "0:00"},   {3600, 60, "1:00"},
                        {5430, 30, "3:01"},    {100, 0, "0:00"},   {~0ull, 1, "307445734561825860:15"}};
  for (const Case& c : cases) EXPECT_EQ(format_replay_time(c.ticks, c.rate), c.text) << c.ticks << "/" << c.rate;
}

}  // namespace
}  // namespace talvok
