/*
 * Runs a small guest program through the dispatcher to check that display waits and framebuffer
 * calls keep exact frame timing. Its units pass control by setting pc and ra: frame_loop calls the
 * wait stub, after_frame_wait calls the set stub, and after_set stores the result and jumps back.
 * A counter in guest memory carries the progress between them, and the fixture's hooks record when
 * each frame ended.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display_fixture.h"
#include "kelprun/dispatch.h"
#include "kelprun/unit_contract.h"
#include "talvok/display/display_state.h"
#include "talvok/display/vblank_clock.h"
#include "talvok/kernel/interrupts.h"

namespace talvok::test {
namespace {

using kelprun::AllegrexContext;
using kelprun::Runtime;

// A game's frame loop as guest code: wait for the vertical blank, then hand over the
// next of two framebuffers, kFrames times; the thread then returns from its entry.
constexpr u32 kAfterSet = 0x08804020;
constexpr u32 kSetStub = 0x089F7D3C;
constexpr u32 kFrameCount = 0x08900000;  // frames done
constexpr u32 kResults = 0x08900004;     // v0 of each set call
constexpr u32 kFrames = 120;
// The buffers lie 0x88000 bytes apart, exactly the 512 * 272 * 4 bytes of one picture, so they do
// not overlap.
constexpr u32 kBuffers[] = {0x04000000, 0x04088000};

// Each Slot and Nid pair gives a separate function, so both import stubs can be registered like
// the other guest units.
template <u32 Slot, u32 Nid>
bool display_stub(Runtime& runtime, AllegrexContext& ctx) {
  return kelprun::call_import_stub(runtime, ctx, Slot, kDisplay, Nid);
}

bool frame_loop(Runtime& runtime, AllegrexContext& ctx) {
  if (runtime.memory.load32(kFrameCount) == kFrames) {
    // After the last frame the thread returns from its entry, which ends the run.
    ctx.pc() = kThreadReturnAddress;
    return true;
  }
  ctx.ra() = kAfterWait;
  ctx.pc() = kWaitStub;
  return true;
}

bool after_frame_wait(Runtime& runtime, AllegrexContext& ctx) {
  // The parity of the frame count picks the buffer: frame 0 takes the first, frame 1 the second.
  ctx.a0() = kBuffers[runtime.memory.load32(kFrameCount) % 2];
  ctx.a1() = 512;
  ctx.a2() = 3;
  ctx.a3() = 1;
  ctx.ra() = kAfterSet;
  ctx.pc() = kSetStub;
  return true;
}

bool after_set(Runtime& runtime, AllegrexContext& ctx) {
  // The count is read before it is raised, so frame 0 stores its result in the first word of
  // kResults.
  const u32 done = runtime.memory.load32(kFrameCount);
  runtime.memory.store32(kResults + 4 * done, ctx.v0());
  runtime.memory.store32(kFrameCount, done + 1);
  ctx.pc() = kLoop;
  return true;
}

class DisplayLoopTest : public DisplayTest {};

TEST_F(DisplayLoopTest, EachFrameEndsAtTheNextVblankStart) {
  rt.register_function(kLoop, frame_loop, "frame_loop");
  rt.register_function(kAfterWait, after_frame_wait, "frame_loop_after_wait");
  rt.register_function(kAfterSet, after_set, "frame_loop_after_set");
  rt.register_function(kWaitStub, display_stub<0, kWaitVblankStart>, "sceDisplay::wait");
  rt.register_function(kSetStub, display_stub<1, kSetFrameBuf>, "sceDisplay::set");
  // Clears the counter and the 120 result words behind it, 484 bytes in all.
  rt.memory.zero(kFrameCount, 4 + 4 * kFrames);

  kelprun::run_loop(rt, rt.context.pc(), 100000);

  EXPECT_EQ(rt.error_text(), "All PSP threads have ended");
  ASSERT_EQ(rt.memory.load32(kFrameCount), kFrames);
  std::vector<HookCall> frame_ends;
  for (const HookCall& c : hook_calls) {
    if (c.hook == "frame_end") frame_ends.push_back(c);
  }
  ASSERT_EQ(frame_ends.size(), kFrames);
  // The exact start of blank 1 is 16683.33 µs, rounded up to 16684; blank 3 falls on 50050 without
  // rounding.
  EXPECT_EQ(frame_ends[0].time, 16684u);
  EXPECT_EQ(frame_ends[1].time, 33367u);
  EXPECT_EQ(frame_ends[2].time, 50050u);
  for (u32 i = 0; i < kFrames; ++i) {
    EXPECT_EQ(frame_ends[i].time, vblank_start_time(i + 1)) << i;
    EXPECT_EQ(frame_ends[i].address, kBuffers[i % 2]) << i;
    EXPECT_EQ(rt.memory.load32(kResults + 4 * i), 0u) << i;
  }
  EXPECT_EQ(frame_ends.back().time, 2002000u);
  EXPECT_EQ(display_state().set_calls, kFrames);
  // The final pass through frame_loop leaves before the wait, so there is one wait per frame and
  // none extra.
  EXPECT_EQ(display_state().vblank_waits, kFrames);
}

}  // namespace
}  // namespace talvok::test
