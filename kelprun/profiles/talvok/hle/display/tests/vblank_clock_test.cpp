/*
 * Checks the conversion between blank numbers and virtual microseconds in both directions, first
 * against fixed values and then against each other over a long run.
 */
#include "talvok/display/vblank_clock.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

using kelprun::u64;

// Sixty blanks take 1001000 µs, so one takes 16683.33 and starts round up: blank 2 is due at
// 33366.67 and starts at 33367.
TEST(VblankClock, StartsAndCounts) {
  struct Start {
    u64 n, time;
  } starts[] = {{0, 0}, {1, 16684}, {2, 33367}, {3, 50050}, {60, 1001000}, {61, 1017684}};
  for (const Start& s : starts) EXPECT_EQ(vblank_start_time(s.n), s.time) << s.n;
  struct Count {
    u64 time, count;
  } counts[] = {{0, 0},     {16683, 0},    {16684, 1},   {33366, 1},
                {33367, 2}, {1000999, 59}, {1001000, 60}};
  for (const Count& c : counts) EXPECT_EQ(vcount_at(c.time), c.count) << c.time;
}

TEST(VblankClock, EachStartIsTheFirstMicrosecondOfItsCount) {
  // Starts at 1 because blank 0 begins at time 0, where start - 1 would wrap around.
  for (u64 n = 1; n < 200000; ++n) {
    const u64 start = vblank_start_time(n);
    ASSERT_EQ(vcount_at(start), n) << n;
    ASSERT_EQ(vcount_at(start - 1), n - 1) << n;
  }
}

}  // namespace
}  // namespace talvok
