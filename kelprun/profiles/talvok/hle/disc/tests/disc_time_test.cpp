/*
 * Checks both steps of a disc date's way to the guest: the 7 bytes of a directory record become
 * UTC seconds, and seconds become the handheld's local date at UTC+9.
 */
#include "talvok/disc/disc_time.h"

#include <gtest/gtest.h>

#include <array>

namespace talvok {
namespace {

TEST(RecordTime, DatesBecomeSecondsOfUtcAndOutOfRangeDatesZero) {
  // The bytes are years since 1900, month, day, hour, minute, second and the UTC offset in quarter
  // hours. An offset of 36 is 9 hours, so 23:59:59 becomes 14:59:59 UTC.
  struct Case {
    std::array<u8, 7> date;
    i64 seconds;
  } cases[] = {
      {{106, 12, 31, 23, 59, 59, 36}, 1167577199},  // UTC+9
      {{70, 1, 1, 0, 0, 0, 0}, 0},
      {{70, 1, 1, 0, 0, 1, 0}, 1},
      {{70, 1, 1, 0, 0, 0, static_cast<u8>(-4)}, 3600},  // UTC-1
      {{100, 2, 29, 12, 0, 0, 0}, 951825600},            // 2000 is a leap year
      {{101, 2, 30, 0, 0, 0, 0}, 983491200},             // counts on to 2001-03-02
      {{106, 0, 31, 23, 59, 59, 36}, 0},                 // month 0
      {{106, 13, 1, 0, 0, 0, 0}, 0},
      {{106, 12, 0, 0, 0, 0, 0}, 0},
      {{106, 12, 32, 0, 0, 0, 0}, 0},
      {{0, 1, 1, 0, 0, 0, 0}, -2208988800},  // 1900
  };
  for (const Case& c : cases) {
    EXPECT_EQ(record_time(c.date), c.seconds) << int(c.date[0]) << "-" << int(c.date[1]) << "-"
                                              << int(c.date[2]);
  }
}

TEST(GuestDateTime, NodeTimesShowAsTheHandheldsLocalTime) {
  // Zero stands for no date and shows as day 0 of 1900, while 1 is a real time, 09:00:01 on
  // 1970-01-01.
  struct Case {
    i64 seconds;
    GuestDateTime date;
  } cases[] = {
      {0, {1900, 1, 0, 0, 0, 0, 0}},
      {1167577199, {2006, 12, 31, 23, 59, 59, 0}},
      {1167577200, {2007, 1, 1, 0, 0, 0, 0}},
      {1, {1970, 1, 1, 9, 0, 1, 0}},
      {-32401, {1969, 12, 31, 23, 59, 59, 0}},
      {951825600, {2000, 2, 29, 21, 0, 0, 0}},
      {-2208988800, {1900, 1, 1, 9, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(guest_date_time(c.seconds), c.date) << c.seconds;
}

}  // namespace
}  // namespace talvok
