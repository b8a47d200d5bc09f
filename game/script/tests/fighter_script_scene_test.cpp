// The fighters' own package scripts in the booted two-fighter scene
// (fighter_script_scene_program.cpp): fighter 0's script waits a frame, commits the attack it
// requests, waits three frames, opens an attack window with a capsule on its root bone and sets
// a motion layer's flag; the words it moves are logged frame by frame and equal the rows'
// frames, and two runs leave the same RAM.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "fighter_script_scene_run.h"

namespace {

using fighter_script_scene::Base;
using fighter_script_scene::ScriptRun;
using u32 = uint32_t;

constexpr u32 kScriptFrames = 8;

// Fighter 0's script: h44 is the script's globals, the fighter object itself.
const char* const kFighterScript =
    ".program threads=1 globals=2928 stack=4\n"
    "  chr_set_wait_a h44, #1\n"
    "  chr_wait_a h44\n"
    "  mov [h44+1524], #40\n"
    "  ior2 [h44+528], #0x400\n"
    "  chr_commit_action h44\n"
    "  chr_set_wait_a h44, #3\n"
    "  chr_wait_a h44\n"
    "  chr_attack_window h44, #12, #15, #0\n"
    "  chr_attack_add_capsule h44, #0, #10.0, #20.0, #30.0, #100.0\n"
    "  chr_layer_flags_op h44, #1, #4, 1\n"
    "  hold\n";

// Fighter 0's action (+1512), committed action (+1516), wait A (+11004), the attack set's
// start delay and active time (+3268 +4, +8), its window id (+3268 +304), capsule 0's first
// point (+4076 +28), motion layer 1's flags (+1668 + 200), the requested action (+1524) and the
// action frame (+1652).
const std::vector<fighter_script_scene::Watched> kScriptWatched = {
    {Base::kFighter0, 1512}, {Base::kFighter0, 1516}, {Base::kFighter0, 11004}, {Base::kFighter0, 3272},
    {Base::kFighter0, 3276}, {Base::kFighter0, 3572}, {Base::kFighter0, 4104},  {Base::kFighter0, 4108},
    {Base::kFighter0, 4112}, {Base::kFighter0, 1868}, {Base::kFighter0, 1524},  {Base::kFighter0, 1652}};

ScriptRun run_scene() { return fighter_script_scene::run_scene(kFighterScript, kScriptWatched, kScriptFrames); }

const ScriptRun& script_scene() {
  static const ScriptRun run = run_scene();
  return run;
}

// The logged words of a frame (fighter_script_scene_program.cpp's order).
struct Logged {
  int action, committed;
  u32 wait_a;
  float start_delay, active_time;
  int window_id;
  float capsule[3];
  u32 layer_flags;
  int requested, motion_frame;
};

Logged logged(const std::vector<u32>& w) {
  return {static_cast<int>(w[0]), static_cast<int>(w[1]), w[2], std::bit_cast<float>(w[3]), std::bit_cast<float>(w[4]),
          static_cast<int>(w[5]), {std::bit_cast<float>(w[6]), std::bit_cast<float>(w[7]), std::bit_cast<float>(w[8])},
          w[9], static_cast<int>(w[10]), static_cast<int>(w[11])};
}

// The creation's step holds on the one-frame wait; frame 0's step passes it, requests and
// commits action 40 and sets wait A to three frames (768, 256 a frame: 512 after this step);
// the wait passes on frame 3, whose step opens the window (start 12 at action frame 0: delay
// 12, length 15 - 12 + 2), puts capsule 0 on the root bone at (10, 20, 30) hundredths and ors 4
// into layer 1's flags. Nothing in the scene runs the window's clock or the action frame, so
// they stand from then on.
TEST(FighterScriptScene, TheScriptsWordsFollowItsRowsFrameByFrame) {
  const ScriptRun& run = script_scene();
  ASSERT_GE(run.result.size(), 4u) << run.stop_reason;
  ASSERT_EQ(run.result[0], 1u) << "the scene started";
  ASSERT_EQ(run.result[3], kScriptFrames);
  const float hundredth = 0.01f;
  const Logged idle = {40, 40, 0, -1.0f, -1.0f, 0, {0.0f, 0.0f, 0.0f}, 0, 40, 0};
  const Logged open = {40, 40, 0, 12.0f, 5.0f, 40, {10.0f * hundredth, 20.0f * hundredth, 30.0f * hundredth}, 4, 40, 0};
  for (u32 n = 0; n < kScriptFrames; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    Logged want = n < 3 ? idle : open;
    if (n < 3) want.wait_a = 512 - 256 * n;
    const Logged got = logged(run.log[n][fighter_script_scene::kAfterBattleFrame]);
    EXPECT_EQ(got.action, want.action);
    EXPECT_EQ(got.committed, want.committed);
    EXPECT_EQ(got.requested, want.requested);
    EXPECT_EQ(got.wait_a, want.wait_a);
    EXPECT_EQ(got.start_delay, want.start_delay);
    EXPECT_EQ(got.active_time, want.active_time);
    EXPECT_EQ(got.window_id, want.window_id);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got.capsule[i], want.capsule[i]) << "capsule axis " << i;
    EXPECT_EQ(got.layer_flags, want.layer_flags);
    EXPECT_EQ(got.motion_frame, want.motion_frame);
  }
}

TEST(FighterScriptScene, TwoRunsLeaveTheSameMemory) {
  const ScriptRun second = run_scene();
  ASSERT_GE(second.result.size(), 4u) << second.stop_reason;
  EXPECT_EQ(script_scene().ram_sha256, second.ram_sha256);
  EXPECT_EQ(second.ram_sha256.size(), 64u);
}

}  // namespace
