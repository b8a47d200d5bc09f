/*
 * Calls the waiting, counting and mode handlers at chosen virtual times and checks the result in
 * v0, the time at which the caller goes on and the number of waits recorded. The time cases sit on
 * both sides of each limit, so a shift of one microsecond in a limit fails a test.
 */
#include <gtest/gtest.h>

#include <bit>

#include "display_fixture.h"
#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/display/vblank_clock.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok::test {
namespace {

// Adds nothing to the fixture; it only gives these tests a suite name.
class VblankWaitTest : public DisplayTest {};

TEST_F(VblankWaitTest, WaitsDelayTheCallerToTheNextVblankStart) {
  struct Case {
    u64 start;
    u32 nid;
    u32 v0;
    u64 end;
    u64 waits;
  } cases[] = {
      {0, kWaitVblank, 0, 16684, 1},           // no vertical blank has begun yet
      {16568, kWaitVblankStart, 0, 16684, 1},  // 116 µs before vblank 1
      {16569, kWaitVblankStart, 0, 33367, 1},  // 115 µs before: that one is missed
      {16683, kWaitVblank, 0, 33367, 1},
      {16684, kWaitVblank, 1, 16684, 0},  // inside the window: at once
      {16684 + 769, kWaitVblank, 1, 16684 + 769, 0},
      {16684 + 770, kWaitVblank, 0, 33367, 1},
      {33367, kWaitVblankStart, 0, 50050, 1},  // at a start, the start variant waits a frame
      {1001000 - 116, kWaitVblankStart, 0, 1001000, 1},
  };
  for (const Case& c : cases) {
    set_time(c.start);
    // The counter runs on through all the cases, so each one checks the difference.
    const u64 waits = display_state().vblank_waits;
    // A value that no case expects, so a handler that leaves v0 alone is noticed.
    rt.context.v0() = 0xFFFFFFFF;
    call(c.nid, {});
    EXPECT_EQ(v0(), c.v0) << c.start;
    EXPECT_EQ(virtual_time(), c.end) << c.start;
    EXPECT_EQ(display_state().vblank_waits - waits, c.waits) << c.start;
    // The same thread must be current again after the wait.
    EXPECT_EQ(kernel().current_uid, 257);
  }
  EXPECT_FALSE(rt.stopped());
}

TEST_F(VblankWaitTest, InsideAnInterruptHandlerWaitsReturnAtOnceUncounted) {
  // A frame on this list makes the kernel act as if a handler were running.
  kernel().interrupt_frames.emplace_back();
  set_time(100);
  for (const u32 nid : {kWaitVblank, kWaitVblankStart}) {
    rt.context.v0() = 0xFFFFFFFF;
    call(nid, {});
    EXPECT_EQ(v0(), 0u);
  }
  // The mode is still set inside a handler; only its wait is left out.
  call(kSetMode, {0, 480, 272});
  EXPECT_EQ(v0(), 0u);
  kernel().interrupt_frames.clear();
  EXPECT_EQ(virtual_time(), 100u);
  EXPECT_EQ(display_state().vblank_waits, 0u);
  EXPECT_TRUE(display_state().mode_set);
  EXPECT_FALSE(rt.stopped());
}

TEST_F(VblankWaitTest, CountAndLineCount) {
  struct Case {
    u64 time;
    // Lines count from 1 again at each blank start: 1000 µs later the line is 18, and in the last
    // microsecond before the next start it is 287.
    u32 count, hcount;
  } cases[] = {
      {0, 0, 1},
      {16683, 0, 287},
      {16684, 1, 1},
      {16684 + 1000, 1, 18},
      {33366, 1, 287},
      {1001000, 60, 1},
      {vblank_start_time((u64{1} << 32) + 5) + 500, 5, 9},  // the count's low 32 bits
  };
  for (const Case& c : cases) {
    set_time(c.time);
    call(kVblankCount);
    EXPECT_EQ(v0(), c.count) << c.time;
    call(kHcount);
    EXPECT_EQ(v0(), c.hcount) << c.time;
  }
}

TEST_F(VblankWaitTest, FramesPerSecondIsASingleInF0) {
  // The result goes to the floating-point register, so this value must survive.
  rt.context.v0() = 0x1234;
  call(kFps);
  EXPECT_EQ(rt.context.fpr(0), 0x426FC29Fu);
  // This is 60 / 1.001, the rate of 60 blanks in 1001000 µs.
  EXPECT_EQ(std::bit_cast<float>(rt.context.fpr(0)), 59.94006f);
  EXPECT_EQ(v0(), 0x1234u);
}

TEST_F(VblankWaitTest, DisplayModeIsCheckedThenWaits) {
  struct Case {
    u32 mode, width, height, v0;
  } refused[] = {{1, 480, 272, 0x80000107}, {0xFFFFFFFF, 480, 272, 0x80000107},
                 {1, 1, 1, 0x80000107},  // the mode is checked first
                 {0, 480, 273, 0x80000104}, {0, 272, 480, 0x80000104},
                 {0, 0, 0, 0x80000104}};
  for (const Case& c : refused) {
    call(kSetMode, {c.mode, c.width, c.height});
    EXPECT_EQ(v0(), c.v0) << c.mode << " " << c.width << "x" << c.height;
  }
  EXPECT_EQ(display_state(), DisplayState{});
  // A refused mode does not wait, so no time has passed over all the cases.
  EXPECT_EQ(virtual_time(), 0u);
  call(kSetMode, {0, 480, 272});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(virtual_time(), 16684u);
  const DisplayState& d = display_state();
  EXPECT_TRUE(d.mode_set);
  EXPECT_EQ(d.width, 480u);
  EXPECT_EQ(d.height, 272u);
  EXPECT_EQ(d.vblank_waits, 1u);
}

}  // namespace
}  // namespace talvok::test
