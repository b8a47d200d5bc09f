/*
 * Drives the set and get frame buffer calls with literal arguments and compares v0, the recorded
 * hook calls and the shared DisplayState with expected values. A call passes its checks, ends a
 * frame through the hooks and then either shows its address at once (sync 0) or latches it for the
 * next vertical blank (sync 1). Virtual time decides when a latched address shows, so the tests
 * move it by hand with set_time. Later tests cover snapshot slots, the statistics line and the
 * reset on install, which work on the same state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_fixture.h"
#include "kelprun/error.h"
#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok::test {
namespace {

using kelprun::AllegrexContext;
using kelprun::Runtime;

// The two buffers lie 0x88000 bytes apart, which is 512 × 272 × 4, so one full 32-bit picture ends
// where the other begins.
constexpr u32 kFront = 0x04000000, kBack = 0x04088000;
constexpr u32 kOut = 0x08900000;

class FramebufferTest : public DisplayTest {
 protected:
  struct Shown {
    u32 address, stride, format;
    bool operator==(const Shown&) const = default;
  };
  // get_frame_buffer into kOut; latched = a3 of 1.
  Shown read_frame_buffer(bool latched) {
    // The call writes three separate words, so each gets its own address: shown address, stride
    // and format at kOut, kOut + 4 and kOut + 8.
    call(kGetFrameBuf, {kOut, kOut + 4, kOut + 8, latched ? 1u : 0u});
    EXPECT_EQ(v0(), 0u);
    return {rt.memory.load32(kOut), rt.memory.load32(kOut + 4), rt.memory.load32(kOut + 8)};
  }
  // Keeps only the names, for tests where the order and number of hooks matter but not their times
  // and arguments.
  std::vector<std::string> hook_names() const {
    std::vector<std::string> names;
    for (const HookCall& c : hook_calls) names.push_back(c.hook);
    return names;
  }
};

TEST_F(FramebufferTest, RefusedCallsChangeNothingAndEndNoFrame) {
  const u32 ram_end = 0x08000000 + rt.memory.ram_size();
  struct Case {
    // The last field is the expected result, not an argument.
    u32 address, stride, format, sync, v0;
  } cases[] = {
      {kFront, 512, 3, 2, 0x80000107},
      {kFront, 512, 3, 0xFFFFFFFF, 0x80000107},
      {0x04000008, 512, 3, 1, 0x80000103},  // not 16-byte aligned
      {0x00010000, 512, 3, 1, 0x80000103},  // outside guest memory
      {ram_end, 512, 3, 1, 0x80000103},
      {kFront, 500, 3, 1, 0x80000104},
      {kFront, 0, 3, 1, 0x80000104},
      {kFront, 512, 4, 1, 0x80000108},
      {kFront, 512, 3, 0, 0x80000107},  // stride and format change without sync
      // The picture must fit: 512 × 272 × 4 bytes from here run past the end of RAM.
      {ram_end - 0x80000, 512, 3, 1, 0x80000103},
      {0x08800000, 0x04000000, 3, 1, 0x80000103},  // 2^32 × 17 bytes: 0 in 32 bits
      // The checks come in order: sync, address, stride, format.
      {0x04000008, 500, 7, 2, 0x80000107},
      {0x04000008, 500, 7, 1, 0x80000103},
      {kFront, 500, 7, 1, 0x80000104},
  };
  for (const Case& c : cases) {
    // Records pile up across calls, so without this the second case would see two netplay entries.
    hook_calls.clear();
    call(kSetFrameBuf, {c.address, c.stride, c.format, c.sync});
    EXPECT_EQ(v0(), c.v0) << std::hex << c.address << " " << c.stride << " " << c.format << " "
                          << c.sync;
    // The netplay hook runs even for a refused call; frame_end and determinism must not.
    EXPECT_EQ(hook_names(), std::vector<std::string>{"netplay"}) << std::hex << c.address;
    // The whole record is compared, so a refused call must not raise set_calls either. Each case
    // therefore starts from the zeroed state, which is why sync 0 with stride 512 counts as a
    // change.
    EXPECT_EQ(display_state(), DisplayState{});
  }
  // A 16-bit picture of the same stride does fit there.
  call(kSetFrameBuf, {ram_end - 0x80000, 512, 0, 1});
  // At 2 bytes a pixel the picture takes 512 × 272 × 2 = 0x44000 bytes, within the 0x80000 left;
  // at 4 bytes it took 0x88000. This call changes the state, so it must follow the refused cases.
  EXPECT_EQ(v0(), 0u);
}

TEST_F(FramebufferTest, AcceptedCallRunsTheHooksInOrderWithItsArguments) {
  // A time other than 0 shows that the hooks are given the current virtual time.
  set_time(16684);
  call(kSetFrameBuf, {kFront, 512, 3, 1});
  EXPECT_EQ(v0(), 0u);
  const std::vector<HookCall> expected = {{"netplay", 16684, kFront, 512, 3},
                                          {"frame_end", 16684, kFront, 512, 3},
                                          {"determinism", 16684, kFront, 512, 3}};
  EXPECT_EQ(hook_calls, expected);
  EXPECT_EQ(display_state().set_calls, 1u);
  EXPECT_EQ(virtual_time(), 16684u);  // the call never blocks
}

TEST_F(FramebufferTest, NetplayHookRunsBeforeTheArgumentsAreRead) {
  // This replaces the netplay hook that was set before, so it has to add its own record to
  // hook_calls.
  set_netplay_frame_hook([this](Runtime&, AllegrexContext& ctx) {
    hook_calls.push_back({"netplay", virtual_time(), ctx.a0(), ctx.a1(), ctx.a2()});
    ctx.a0() = kBack;  // as a snapshot restore would
  });
  call(kSetFrameBuf, {kFront, 512, 3, 1});
  EXPECT_EQ(v0(), 0u);
  // A fatal check, since the next line indexes the second record.
  ASSERT_EQ(hook_calls.size(), 3u);
  // The hook changed a0 after the call was made with kFront, so kBack here proves that the
  // arguments are read after it returns.
  EXPECT_EQ(hook_calls[1], (HookCall{"frame_end", 0, kBack, 512, 3}));
  EXPECT_EQ(display_state().latched_address, kBack);
}

TEST_F(FramebufferTest, EmptyHooksAreSkipped) {
  // With the hooks gone the call must still succeed and be counted.
  reset_frame_hooks();
  call(kSetFrameBuf, {kFront, 512, 3, 1});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(display_state().set_calls, 1u);
}

TEST_F(FramebufferTest, SyncOneAddressWaitsForTheNextFrame) {
  call(kSetFrameBuf, {0, 0, 0, 0});  // the zeroed state allows sync 0 with stride 0, format 0
  EXPECT_EQ(v0(), 0u);
  // Still inside the first frame, whose end is the vertical blank at 16684.
  set_time(100);
  call(kSetFrameBuf, {kFront, 512, 3, 1});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(read_frame_buffer(false), (Shown{0, 512, 3}));  // old address, new stride and format
  EXPECT_EQ(read_frame_buffer(true), (Shown{kFront, 512, 3}));
  // The last microsecond before the blank; one later the latched address shows.
  set_time(16683);
  EXPECT_EQ(read_frame_buffer(false).address, 0u);
  set_time(16684);
  EXPECT_EQ(read_frame_buffer(false), (Shown{kFront, 512, 3}));
  EXPECT_FALSE(display_state().pending);

  // Sync 0 with the latched stride and format shows the new address at once.
  call(kSetFrameBuf, {kBack, 512, 3, 0});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(read_frame_buffer(false), (Shown{kBack, 512, 3}));
  // A sync-0 stride change is refused and ends no frame.
  hook_calls.clear();
  // 1024 differs from the latched stride of 512, and only sync 1 may change it.
  call(kSetFrameBuf, {kFront, 1024, 3, 0});
  EXPECT_EQ(v0(), 0x80000107u);
  EXPECT_EQ(hook_names(), std::vector<std::string>{"netplay"});
  EXPECT_EQ(read_frame_buffer(false), (Shown{kBack, 512, 3}));
  // The three accepted calls count; the refused one does not.
  EXPECT_EQ(display_state().set_calls, 3u);
}

TEST_F(FramebufferTest, SyncZeroAfterAPendingSyncOneShowsAtOnce) {
  call(kSetFrameBuf, {kFront, 512, 3, 1});
  call(kSetFrameBuf, {kBack, 512, 3, 0});
  EXPECT_EQ(v0(), 0u);
  // Past the blanks at 16684 and 33367, so a latch left over from the first call would have shown
  // kFront by now.
  set_time(40000);  // the earlier latch must not come back
  EXPECT_EQ(read_frame_buffer(false), (Shown{kBack, 512, 3}));
}

TEST_F(FramebufferTest, GetFrameBufferSkipsBadDestinations) {
  call(kSetFrameBuf, {kFront, 512, 3, 1});
  set_time(16684);
  // Zeros make a stray write visible: the address 0x04000000 stored at kOut + 2 would put its top
  // byte into the word at kOut + 4.
  rt.memory.zero(kOut, 16);
  call(kGetFrameBuf, {kOut + 2, 0x0A000000, kOut + 8, 0});  // misaligned, outside, good
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(rt.memory.load32(kOut), 0u);
  EXPECT_EQ(rt.memory.load32(kOut + 4), 0u);
  EXPECT_EQ(rt.memory.load32(kOut + 8), 3u);
  // Null, the top of the address space and an odd address, with an a3 that is neither 0 nor 1:
  // still a success, and the runtime keeps going.
  call(kGetFrameBuf, {0, 0xFFFFFFFC, 1, 2});
  EXPECT_EQ(v0(), 0u);
  EXPECT_FALSE(rt.stopped());
}

TEST_F(FramebufferTest, SnapshotSlotsHoldTheWholeRecord) {
  call(kSetMode, {0, 480, 272});
  call(kSetFrameBuf, {kFront, 512, 3, 1});
  // Taken while the sync 1 address is still pending, so the slot has to carry the latch as well as
  // the picture on show.
  const DisplayState saved = display_state();
  display_snapshot(11, true);
  // Both the buffer and the wait count move on, so the restore has real differences to undo.
  call(kSetFrameBuf, {kBack, 512, 3, 0});
  call(kWaitVblankStart);
  EXPECT_NE(display_state(), saved);
  display_snapshot(11, false);
  EXPECT_EQ(display_state(), saved);
  // Slot 11 is accepted above and slot 12 throws, which fixes the upper bound.
  EXPECT_THROW(display_snapshot(12, true), kelprun::Error);
}

TEST_F(FramebufferTest, StatisticsLineLatchesFirst) {
  EXPECT_EQ(display_statistics_text(),
            "Display: mode not set, vcount 0, 0 vblank waits, 0 sceDisplaySetFrameBuf calls, "
            "framebuffer 0x00000000 stride 0 format 0\n");
  call(kSetMode, {0, 480, 272});  // waits to 16684
  call(kSetFrameBuf, {kFront, 512, 3, 1});
  call(kWaitVblankStart);  // to 33367
  call(kWaitVblankStart);  // to 50050
  testing::internal::CaptureStdout();
  // The address latched at 16684 is due at 33367, and no get_frame_buffer call has run since. The
  // three waits are the mode call's own and the two explicit ones.
  print_display_statistics();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Display: mode set, vcount 3, 3 vblank waits, 1 sceDisplaySetFrameBuf calls, "
            "framebuffer 0x04000000 stride 512 format 3\n");
}

TEST_F(FramebufferTest, InstallZeroesTheState) {
  call(kSetFrameBuf, {kFront, 512, 3, 1});
  // The pending address and the call count from the line above must both be gone.
  install_display(rt);
  EXPECT_EQ(display_state(), DisplayState{});
}

}  // namespace
}  // namespace talvok::test
