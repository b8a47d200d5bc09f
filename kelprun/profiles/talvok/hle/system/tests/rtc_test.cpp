/*
 * Checks the date and tick calls against set values of the virtual clock, so no result depends on
 * the host's time. Dates are read back from guest memory, which tests the record's layout along
 * with the calendar.
 */
#include "talvok/system/rtc.h"

#include <gtest/gtest.h>

#include "system_fixture.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/system/system_state.h"

namespace talvok::test {
namespace {

constexpr u64 kHour = 3600ull * 1000000;
constexpr u64 kDay = 24 * kHour;
constexpr u32 kRecord = 0x08900000;

class RtcTest : public SystemTest {
 protected:
  // Reads the fields at fixed offsets, two bytes apart up to the seconds and then a word at 12, so
  // a field written in the wrong place shows up as a wrong date.
  LocalDateTime read_record() const {
    const auto& m = rt.memory;
    return {m.load16(kRecord),     m.load16(kRecord + 2), m.load16(kRecord + 4),
            m.load16(kRecord + 6), m.load16(kRecord + 8), m.load16(kRecord + 10),
            m.load32(kRecord + 12)};
  }
};

TEST_F(RtcTest, LocalTimeCallWritesTheDateOfTheVirtualClock) {
  struct Case {
    u64 virtual_us;
    LocalDateTime expected;
  } cases[] = {
      {0, {2010, 1, 1, 9, 0, 0, 0}},
      {15 * kHour, {2010, 1, 2, 0, 0, 0, 0}},
      {15 * kHour - 1, {2010, 1, 1, 23, 59, 59, 999999}},
      {59 * kDay, {2010, 3, 1, 9, 0, 0, 0}},
      {1234567, {2010, 1, 1, 9, 0, 1, 234567}},
      {364 * kDay + 15 * kHour, {2011, 1, 1, 0, 0, 0, 0}},
      {789 * kDay, {2012, 2, 29, 9, 0, 0, 0}},  // a leap day
      {790 * kDay, {2012, 3, 1, 9, 0, 0, 0}},
      {5537 * kDay, {2025, 2, 28, 9, 0, 0, 0}},
      {33237 * kDay, {2101, 1, 1, 9, 0, 0, 0}},  // 2100 is no leap year
  };
  for (const Case& c : cases) {
    kernel().virtual_time_us = c.virtual_us;
    // Clears the previous row's record, so an old date cannot pass for a new one.
    rt.memory.zero(kRecord, 16);
    rt.context.v0() = 0xFFFFFFFF;
    call("sceRtc", 0xE7C27D1B, {kRecord});
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(read_record(), c.expected) << c.virtual_us;
    EXPECT_EQ(local_date_time_at(c.virtual_us), c.expected) << c.virtual_us;
  }
}

TEST_F(RtcTest, TickCallWritesMicrosecondsSinceYearOne) {
  struct Case {
    u64 virtual_us, tick;
  } cases[] = {{0, 63397900800000000ull}, {16684, 63397900800016684ull}};
  for (const Case& c : cases) {
    kernel().virtual_time_us = c.virtual_us;
    call("sceRtc", 0x3F7AD767, {kRecord + 2});  // any byte alignment
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(rt.memory.load32(kRecord + 2), static_cast<u32>(c.tick));
    EXPECT_EQ(rt.memory.load32(kRecord + 6), static_cast<u32>(c.tick >> 32));
  }
  // Ties the constant to its meaning: 733772 whole days in microseconds.
  EXPECT_EQ(rtc_tick_at(0), 733772ull * 86400 * 1000000);
}

TEST_F(RtcTest, InvalidDestinationsAreSkippedButCounted) {
  const u32 end = 0x08000000 + rt.memory.ram_size();
  // Only 7 bytes remain from end - 7, too few for either call. From end - 15 the 8-byte tick still
  // fits but the 16-byte record does not.
  const u32 destinations[] = {0, end - 7, end - 15, 0xFFFFFFF8};
  for (const u32 address : destinations) {
    call("sceRtc", 0x3F7AD767, {address});
    EXPECT_EQ(v0(), 0u);
    call("sceRtc", 0xE7C27D1B, {address});
    EXPECT_EQ(v0(), 0u);
  }
  call("sceRtc", 0x3F7AD767, {end - 8});  // the last 8 bytes still fit
  EXPECT_EQ(rt.memory.load32(end - 4), static_cast<u32>(kRtcTickAtBoot >> 32));
  EXPECT_FALSE(rt.stopped());
  // Four passes plus the one valid call make five tick reads, so skipped writes are counted as
  // well.
  EXPECT_EQ(system_state().rtc_tick_reads, 5u);
  EXPECT_EQ(system_state().rtc_local_time_reads, 4u);
}

}  // namespace
}  // namespace talvok::test
