// The built game booted in-process on the synthetic disc for ten seconds of virtual time (and
// on to frame 300):
// its frames keep the handheld's beat, swap the two display buffers and end every list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/hle.h"
#include "kelprun/runtime.h"
#include "kelprun/sha256.h"
#include "support/booted_run.h"
#include "support/booted_test_disc.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/ge_state.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok_generated.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

constexpr u64 kRunMicroseconds = 10000000;
constexpr u32 kDigestFrame = 300;
constexpr u32 kFrameCounter = TALVOK_GUEST_SYS_WORK + 0x44;
constexpr u32 kSysFlags = TALVOK_GUEST_SYS_WORK + 0xA40;
constexpr u32 kPowerFlags = TALVOK_GUEST_SYS_WORK + 0xAB0;
constexpr u32 kBatteryByte = TALVOK_GUEST_SYS_WORK + 0xAB4;
constexpr u32 kLogicSteps = TALVOK_GUEST_SYS_WORK + 0x4C;
constexpr u32 kPacedFrames = 0x2000;
constexpr u32 kOneLogicStep = 0x4000;
constexpr u32 kGameScene = TALVOK_GUEST_BATTLE_STATE + 20;

// The movie the disc plays before its title shows its pictures in 32-bit colour (format 3),
// the game's own frames in 16-bit: the game's frames are those after the movie's last picture.
// Its end shows the game's display buffer twice at once: the game's GU set up again, then its
// display resumed (which stands for the start-up's showing).
bool movie_picture(kelprun::AllegrexContext& ctx) { return ctx.a2() == 3; }
constexpr int kDisplayBackSwaps = 2;

// One sceDisplaySetFrameBuf call: when, what it shows, the frame counter and whether the
// main loop's pacing was on.
struct Swap {
  u64 time;
  u32 address;
  u32 frame;
  bool paced;
};

// Entries of the two pinned functions the dispatcher saw: PadUpdate (with the logic steps
// left at each), and the memory copy with the pad read's peek buffer (a1) going to the first
// pad's samples (a0); and what the controller's peeks reported.
struct PinnedCalls {
  u64 pad_updates = 0;
  u64 sample_copies = 0;
  std::vector<int> steps_at_updates;  // since the last buffer swap
  std::vector<u32> peek_counts;
};
PinnedCalls pinned_calls;

void count_pinned_calls(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 pc, u32) {
  if (pc == TALVOK_GUEST_PAD_UPDATE) {
    ++pinned_calls.pad_updates;
    pinned_calls.steps_at_updates.push_back(static_cast<int>(runtime.memory.load32(kLogicSteps)));
  }
  if (pc == TALVOK_GUEST_SDK_MEMCPY && ctx.a0() == TALVOK_GUEST_PAD_SAMPLES + 80 &&
      ctx.a1() == TALVOK_GUEST_PAD_SAMPLES) {
    ++pinned_calls.sample_copies;
  }
}

using SwapHook = std::function<void(kelprun::Runtime&, kelprun::AllegrexContext&)>;

// Boots the built game on the synthetic disc with every service; `on_swap` sees each
// sceDisplaySetFrameBuf call (and may stop the run), `inspect` the runtime at the end.
std::string boot_game(const SwapHook& on_swap,
                      const std::function<void(kelprun::Runtime&)>& inspect) {
  test_support::reset_boot_state();
  const test_support::RecompiledProgram program = test_support::built_game_program();
  const auto install = [&](kelprun::Runtime& runtime) {
    test_support::install_disc_and_game_services(runtime);
    pinned_calls = PinnedCalls{};
    kelprun::set_before_dispatch_hook(count_pinned_calls);
    const kelprun::HleHandler peek = *runtime.hle_table.find("sceCtrl", 0x3A622550)->handler;
    kelprun::register_hle(runtime, "sceCtrl", 0x3A622550,
                          [peek](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
                            peek(rt, ctx);
                            pinned_calls.peek_counts.push_back(ctx.v0());
                          });
    set_determinism_frame_hook(on_swap);
  };
  const std::string stop =
      test_support::run_booted(program, install, 50000000, inspect).stop_reason;
  reset_frame_hooks();
  return stop;
}

struct FramesRun {
  std::string stop_reason;
  PinnedCalls pinned;
  std::vector<Swap> swaps;
  std::string digest;  // RAM at the swap of frame 300
  u64 lists_enqueued = 0, lists_completed = 0, finish_callbacks = 0;
  u32 pacing_mode = 0, power_flags = 0, battery = 0;
};

FramesRun run_frames() {
  FramesRun out;
  int display_back = kDisplayBackSwaps;
  const auto on_swap = [&](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
    if (movie_picture(ctx)) {
      out.swaps.clear();
      display_back = 0;
      return;
    }
    if (++display_back == 1) return;
    const auto& memory = rt.memory;
    const Swap swap{virtual_time(), ctx.a0(), memory.load32(kFrameCounter),
                    (memory.load32(kSysFlags) & kPacedFrames) != 0};
    out.swaps.push_back(swap);
    if (swap.frame == kDigestFrame && out.digest.empty()) {
      out.digest = kelprun::sha256_hex({memory.ram_base(), memory.ram_size()});
    }
    if (swap.time >= kRunMicroseconds && !out.digest.empty()) {
      rt.record_error("ten seconds of frames");
    }
  };
  const auto inspect = [&](kelprun::Runtime& runtime) {
    const GeState& ge = ge_state();
    out.lists_enqueued = ge.lists_enqueued;
    out.lists_completed = ge.lists_completed;
    out.finish_callbacks = ge.finish_callbacks_raised;
    out.pacing_mode = runtime.memory.load32(TALVOK_GUEST_PACING_MODE);
    out.power_flags = runtime.memory.load32(kPowerFlags);
    out.battery = runtime.memory.load8(kBatteryByte);
    out.pinned = pinned_calls;
  };
  out.stop_reason = boot_game(on_swap, inspect);
  return out;
}

TEST(GameFrames, TheMainLoopKeepsTheBeatAndSwapsTheTwoBuffers) {
  const FramesRun run = run_frames();
  ASSERT_EQ(run.stop_reason, "ten seconds of frames");
  ASSERT_GE(run.swaps.size(), 2u);
  // After the movie the display buffer is shown again, then each frame end shows the buffer
  // it drew.
  EXPECT_EQ(run.swaps[0].address, 0x04044000u);
  for (std::size_t i = 1; i < run.swaps.size(); ++i) {
    EXPECT_EQ(run.swaps[i].address, i % 2 == 1 ? 0x04000000u : 0x04044000u) << "swap " << i;
    EXPECT_EQ(run.swaps[i].frame, run.swaps[i - 1].frame + (i == 1 ? 0 : 1)) << "swap " << i;
  }
  // The main loop's frames: one per two vertical blanks (33,367 us), within one frame.
  // (From the frame after the display's return: the movie's end reads the sound-effect packs
  // again in between.)
  std::size_t first = 1;
  while (first < run.swaps.size() && !run.swaps[first].paced) ++first;
  ASSERT_LT(first + 100, run.swaps.size());
  const Swap& from = run.swaps[first];
  const Swap& to = run.swaps.back();
  const double expected = static_cast<double>(to.time - from.time) / 33366.7;
  EXPECT_NEAR(static_cast<double>(to.frame - from.frame), expected, 1.0);
  EXPECT_EQ(run.pacing_mode, 1u);
  EXPECT_GT(run.lists_enqueued, kDigestFrame);
  EXPECT_EQ(run.lists_completed, run.lists_enqueued);
  EXPECT_EQ(run.finish_callbacks, run.lists_enqueued);
  // Every main-loop frame read the pads through the pinned copy and updated them through
  // the pinned PadUpdate, both reached through the dispatcher.
  const u64 loop_frames = to.frame - from.frame;
  EXPECT_GE(run.pinned.sample_copies, loop_frames);
  EXPECT_GE(run.pinned.pad_updates, loop_frames);
  // External power, battery present, full.
  EXPECT_EQ(run.power_flags, 0x14u);
  EXPECT_EQ(run.battery, 100u);
}

TEST(GameFrames, TwoRunsLeaveTheSameMemoryAtFrame300) {
  const std::string first = run_frames().digest;
  ASSERT_EQ(first.size(), 64u);
  EXPECT_EQ(run_frames().digest, first);
}

// Frames of the main loop, ten each as they are, in scene 21, and in scene 21 with one logic
// step a frame: the logic steps left at each PadUpdate of a frame.
TEST(GameFrames, Scene21RunsTheFramesSamplesAsCatchUpStepsBeforeTheDrawnOne) {
  std::vector<std::vector<int>> frames;  // per frame of the main loop
  std::vector<u32> peeks;                // the peek's count for each of those frames
  u32 paced = 0;
  int display_back = kDisplayBackSwaps;
  const auto on_swap = [&](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
    if (movie_picture(ctx)) {
      frames.clear();
      peeks.clear();
      paced = 0;
      display_back = 0;
      return;
    }
    if (display_back < kDisplayBackSwaps) {
      ++display_back;
      return;
    }
    if ((rt.memory.load32(kSysFlags) & kPacedFrames) == 0) return;
    if (paced > 0) {
      frames.push_back(pinned_calls.steps_at_updates);
      peeks.push_back(pinned_calls.peek_counts.empty() ? 0 : pinned_calls.peek_counts.back());
    }
    pinned_calls.steps_at_updates.clear();
    ++paced;
    if (paced == 11) rt.memory.store32(kGameScene, 21);
    if (paced == 21) rt.memory.store32(kSysFlags, rt.memory.load32(kSysFlags) | kOneLogicStep);
    if (paced == 31) rt.record_error("thirty frames");
  };
  ASSERT_EQ(boot_game(on_swap, {}), "thirty frames");
  ASSERT_EQ(frames.size(), 30u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // The steps are the peek's count of samples (one with the flag); the drawn step's update
    // comes last, before the count is cleared.
    const int steps = i < 20 ? static_cast<int>(peeks[i]) : 1;
    ASSERT_GE(steps, 1) << "frame " << i;
    std::vector<int> expected = {steps};
    if (i >= 10 && i < 20) {
      ASSERT_GE(steps, 2) << "frame " << i;
      // Scene 21: all but one as catch-up steps first, counting down to the drawn step.
      expected.clear();
      for (int left = steps; left >= 1; --left) expected.push_back(left);
    }
    EXPECT_EQ(frames[i], expected) << "frame " << i;
  }
}

// What the first pad record, the summary and the first remapped entry hold after a frame.
struct PadFrame {
  u32 buttons, pressed, released, repeat, summary_buttons, remapped_buttons, remapped_pressed;
};

// A scripted button held for 600 ms in the main loop, frame by frame.
TEST(GameFrames, AScriptedButtonIsPressedRepeatsAfterEightFramesAndIsReleased) {
  constexpr u32 kRecord = TALVOK_GUEST_PAD_AREA;
  constexpr u32 kSummary = TALVOK_GUEST_PAD_AREA + 4 * 104;
  constexpr u32 kRemapped = kSummary + 104;
  constexpr u32 kCross = 0x4000;
  constexpr u32 kCrossRemapped = 1u << 6;
  setenv("TALVOK_INPUT_SCRIPT", "2000-2600:CROSS", 1);
  std::vector<PadFrame> frames;
  const auto on_swap = [&](kelprun::Runtime& rt, kelprun::AllegrexContext&) {
    const auto& m = rt.memory;
    if ((m.load32(kSysFlags) & kPacedFrames) == 0) return;
    frames.push_back({m.load32(kRecord + 0x10), m.load32(kRecord + 0x14), m.load32(kRecord + 0x18),
                      m.load32(kRecord + 0x1C), m.load32(kSummary + 0x10), m.load32(kRemapped + 4),
                      m.load32(kRemapped)});
    if (virtual_time() > 3000000) rt.record_error("three seconds");
  };
  const std::string stop = boot_game(on_swap, {});
  unsetenv("TALVOK_INPUT_SCRIPT");
  ASSERT_EQ(stop, "three seconds");
  std::size_t first = 0;
  while (first < frames.size() && frames[first].buttons == 0) ++first;
  ASSERT_LT(first, frames.size());
  ASSERT_GT(first, 0u);
  std::size_t held = 0;
  while (first + held < frames.size() && frames[first + held].buttons == kCross) ++held;
  // 600 ms is 17 or 18 frames of 33.4 ms.
  EXPECT_GE(held, 17u);
  EXPECT_LE(held, 19u);
  for (std::size_t i = 0; i < held; ++i) {
    const PadFrame& f = frames[first + i];
    const bool repeats = i == 0 || i >= 8;  // pressed on the first; every frame after eight
    EXPECT_EQ(f.pressed, i == 0 ? kCross : 0u) << "held frame " << i;
    EXPECT_EQ(f.repeat, repeats ? kCross : 0u) << "held frame " << i;
    EXPECT_EQ(f.released, 0u) << "held frame " << i;
    // Pads 1 to 3 are unassigned: the summary is the first record.
    EXPECT_EQ(f.summary_buttons, kCross) << "held frame " << i;
    EXPECT_EQ(f.remapped_buttons, kCrossRemapped) << "held frame " << i;
    EXPECT_EQ(f.remapped_pressed, i == 0 ? kCrossRemapped : 0u) << "held frame " << i;
  }
  ASSERT_LT(first + held, frames.size());
  const PadFrame& after = frames[first + held];
  EXPECT_EQ(after.buttons, 0u);
  EXPECT_EQ(after.released, kCross);
  EXPECT_EQ(after.summary_buttons, 0u);
  EXPECT_EQ(frames[first - 1].released, 0u);
}

}  // namespace
}  // namespace talvok
