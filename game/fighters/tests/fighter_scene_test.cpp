// The two-fighter scene on the booted kernel, driven by an input script on pad 0: each frame
// fighter 0 equals a host model of the movement, ground and the scene's selection from the
// input words the guest read back; the mirror flips after crossing; the host's game-state
// reader finds both where they stand; with fighter 1 aside the
// tracking turns both by at most 1092 a frame; two runs leave the same
// RAM and draw the top of the jump (fighter 0's, and both fighters' when fighter 1 reads pad 0
// too) as its golden picture; in a room, walking back into a wall
// stops there, and a wall toward the target pushes straight at it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "fighter_scene.h"
#include "fighter_scene_model.h"
#include "scene_golden.h"
#include "scene_host_positions.h"

namespace {

using fighter_scene::kBack;
using fighter_scene::kForward;
using fighter_scene::kLanded;
using fighter_scene::ModelFrame;
using fighter_scene::SceneRun;

constexpr unsigned kRight = 0x20, kLeft = 0x80;
constexpr unsigned kAirborne = 0x4, kDescending = 0x8, kTouches = 0x1000;
constexpr unsigned kBeyond = 0x2000 | 0x10000 | 0x20000;

// Walk, stop, a cross, a jump in place, walk, a jump forward over fighter 1, back; the scene's
// first frame comes half a second after power-on.
const char* const kMoveScript =
    "500-1100:RIGHT,1400-1500:CROSS,1700-1800:UP,2300-2600:RIGHT,2600-2750:RIGHT+UP,3100-3500:LEFT";
constexpr unsigned kMoveFrames = 240;

const SceneRun& move_scene() {
  static const SceneRun run = fighter_scene::run_scene(kMoveScript, kMoveFrames, false);
  return run;
}

TEST(FighterScene, FighterZeroFollowsTheModelFrameByFrame) {
  const SceneRun& run = move_scene();
  ASSERT_TRUE(run.started) << run.stop_reason;
  ASSERT_EQ(run.frames.size(), kMoveFrames);
  const std::vector<ModelFrame> model = fighter_scene::model_frames(run.frames);
  int airborne = 0, landings = 0, sliding = 0, attacks = 0, crossed = 0;
  for (std::size_t n = 0; n < run.frames.size(); ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[0];
    const ModelFrame& m = model[n];
    ASSERT_EQ(f.action, m.action) << "frame " << n;
    ASSERT_EQ(f.requested_action, m.requested) << "frame " << n;
    ASSERT_EQ(std::bit_cast<unsigned>(f.position[1]), std::bit_cast<unsigned>(m.y)) << "frame " << n << " " << f.position[1];
    ASSERT_EQ(std::bit_cast<unsigned>(f.position[2]), std::bit_cast<unsigned>(m.z)) << "frame " << n << " " << f.position[2];
    ASSERT_EQ(f.position[0], 0.0f) << "frame " << n;
    ASSERT_EQ(f.speed_forward, m.forward) << "frame " << n;
    ASSERT_EQ(f.speed_y, m.vertical) << "frame " << n;
    ASSERT_EQ(f.carried_speed, m.carried) << "frame " << n;
    ASSERT_EQ(f.slide_speed, m.slide) << "frame " << n;
    ASSERT_EQ((f.s540 & kAirborne) != 0, m.airborne) << "frame " << n;
    ASSERT_EQ((f.s540 & kDescending) != 0, m.descending) << "frame " << n;
    ASSERT_EQ((f.s560 & kLanded) != 0, m.landed) << "frame " << n;
    ASSERT_EQ(f.s540 & kBeyond, m.crossed ? kBeyond : 0u) << "frame " << n << ": the target behind once crossed";
    ASSERT_EQ(f.facing, 0) << "frame " << n << ": tracking keeps the back turned, no turn";
    airborne += m.airborne, landings += m.landed, sliding += m.slide > 0.0f, attacks += m.action == 40,
        crossed += m.crossed;
  }
  EXPECT_GE(airborne, 20) << "the script's jumps";
  EXPECT_EQ(landings, 2);
  EXPECT_GE(sliding, 2) << "the jump forward's landing slide";
  EXPECT_GE(attacks, 1);
  EXPECT_GE(crossed, 10);
}

TEST(FighterScene, TheMirrorFlipsAfterCrossing) {
  const SceneRun& run = move_scene();
  ASSERT_TRUE(run.started) << run.stop_reason;
  int before = 0, after = 0;
  for (std::size_t n = 1; n < run.frames.size(); ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[0];
    // The input step reads the positions the last frame left.
    const bool crossed = run.frames[n - 1].fighters[0].position[2] > run.frames[n - 1].fighters[1].position[2];
    const unsigned horizontal = f.pad_buttons & (kRight | kLeft);
    if (horizontal == 0) continue;
    const unsigned toward = horizontal == kRight ? kForward : kBack, away = toward ^ (kForward | kBack);
    EXPECT_EQ(f.input_held & (kForward | kBack), crossed ? away : toward) << "frame " << n;
    (crossed ? after : before) += 1;
  }
  EXPECT_GE(before, 20);
  EXPECT_GE(after, 10);
}

TEST(FighterScene, FighterOneStandsAndSeesItsTargetCross) {
  const SceneRun& run = move_scene();
  ASSERT_TRUE(run.started) << run.stop_reason;
  for (std::size_t n = 0; n < run.frames.size(); ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[1];
    ASSERT_EQ(f.pad_buttons, 0u);
    ASSERT_EQ(f.action, 0) << "frame " << n;
    ASSERT_EQ(f.position[2], 1.5f) << "frame " << n;
    ASSERT_EQ(f.facing, -32768) << "frame " << n;
    const bool crossed = run.frames[n].fighters[0].position[2] > 1.5f;
    ASSERT_EQ(f.s540 & kBeyond, crossed ? kBeyond : 0u) << "frame " << n;
  }
}

TEST(FighterScene, TheHostReadsTheFightersWhereTheyStand) {
  const SceneRun& run = move_scene();
  ASSERT_FALSE(run.frames.empty());
  fighter_scene::expect_host_read_positions(run);
  for (int slot = 0; slot < 2; ++slot) {
    const HarnessFighterFrame& f = run.frames.back().fighters[slot];
    EXPECT_NEAR(run.positions[slot].facing, (f.facing & 0xFFFF) * 6.283185307179586 / 65536.0, 1e-4) << "slot " << slot;
  }
  EXPECT_GT(run.positions[0].z, run.positions[1].z) << "fighter 0 ended past fighter 1";
}

// Fighter 1 moved 1.5 aside: each fighter's tracking turns it toward the other by 1092 a
// frame (6 degrees) until the rest of the turn is smaller, then straight at it, 26.6 degrees
// (4836 units) in five frames; neither moves. The facing recorded is the one read back from
// the body model's matrix after the turn, a few units off the angle set.
TEST(FighterScene, TrackingTurnsEachFighterTowardTheOtherBy1092AFrame) {
  constexpr float kAside = 1.5f;
  constexpr int kStep = 1092, kReadBack = 8, kTolerance = 32, kTurningFrames = 5;
  const SceneRun run = fighter_scene::run_scene("5000-5100:LEFT", 12, false, -1, 0, std::nullopt, {kAside, false});
  ASSERT_TRUE(run.started) << run.stop_reason;
  ASSERT_EQ(run.frames.size(), 12u);
  ASSERT_EQ(run.frames[0].fighters[1].position[0], kAside);
  const auto wrap = [](double a) { return std::remainder(a, 65536.0); };
  const int placed[2] = {0, 32768};
  for (int slot = 0; slot < 2; ++slot) {
    const HarnessFighterFrame& self = run.frames[0].fighters[slot];
    const HarnessFighterFrame& other = run.frames[0].fighters[1 - slot];
    const double target = std::atan2(static_cast<double>(other.position[0] - self.position[0]),
                                     static_cast<double>(other.position[2] - self.position[2])) *
                          32768.0 / 3.141592653589793;
    int facing = placed[slot], turning = 0;
    for (size_t n = 0; n < run.frames.size(); ++n) {
      const HarnessFighterFrame& f = run.frames[n].fighters[slot];
      for (int i = 0; i < 3; ++i) EXPECT_EQ(f.position[i], self.position[i]) << "slot " << slot << " frame " << n;
      const int now = f.facing & 0xFFFF;
      const int step = static_cast<int>(wrap(now - facing));
      const double left = wrap(target - facing);
      if (std::fabs(left) > kStep + kTolerance) {
        EXPECT_NEAR(step, left > 0 ? kStep : -kStep, kReadBack) << "slot " << slot << " frame " << n;
      } else {
        EXPECT_NEAR(wrap(target - now), 0.0, kTolerance) << "slot " << slot << " frame " << n;
      }
      if (step != 0) ++turning;
      facing = now;
    }
    EXPECT_EQ(turning, kTurningFrames) << "slot " << slot;
  }
}

TEST(FighterScene, TwoRunsLeaveTheSameMemory) {
  const SceneRun& first = move_scene();
  const SceneRun second = fighter_scene::run_scene(kMoveScript, kMoveFrames, false);
  ASSERT_TRUE(second.started) << second.stop_reason;
  EXPECT_EQ(first.ram_sha256, second.ram_sha256);
  EXPECT_EQ(first.ram_sha256.size(), 64u);
}

// The first jump's highest frame.
std::size_t jump_top(const std::vector<HarnessFrame>& frames) {
  for (std::size_t n = 1; n < frames.size(); ++n) {
    const HarnessFighterFrame& f = frames[n].fighters[0];
    if ((f.s540 & kAirborne) != 0 && f.position[1] < frames[n - 1].fighters[0].position[1]) return n - 1;
  }
  return 0;
}

TEST(FighterScene, TheFrameAtTheTopOfTheJumpEqualsItsGolden) {
  const std::size_t top = jump_top(move_scene().frames);
  ASSERT_GT(top, 0u);
  const SceneRun first =
      fighter_scene::run_scene(kMoveScript, static_cast<unsigned>(top + 1), false, static_cast<int>(top));
  const SceneRun second =
      fighter_scene::run_scene(kMoveScript, static_cast<unsigned>(top + 1), false, static_cast<int>(top));
  ASSERT_EQ(first.picture.size(), 480u * 272u) << first.stop_reason;
  ASSERT_EQ(first.frames.size(), top + 1);
  EXPECT_EQ(std::memcmp(first.frames.data(), move_scene().frames.data(), first.frames.size() * sizeof(HarnessFrame)), 0)
      << "drawing a frame moves no frame of the scene";
  EXPECT_EQ(first.picture, second.picture) << "both runs draw the frame alike";
  EXPECT_GT(first.frames.back().fighters[0].position[1], 0.5f) << "fighter 0 high in the air";
  fighter_scene::expect_golden(first.picture, "scene_jump_top.png");
}

// Fighter 1 reads pad 0 too, so both jump in place at once: the frame at the top of the
// jumps, both in the air 3.0 apart, equals its golden in two runs.
TEST(FighterScene, BothFightersInTheAirEqualTheirGolden) {
  const char* const kJump = "1000-1100:UP";
  const fighter_scene::TargetSetUp shared = {0.0f, true};
  const SceneRun undrawn = fighter_scene::run_scene(kJump, 90, false, -1, 0, std::nullopt, shared);
  const std::size_t top = jump_top(undrawn.frames);
  ASSERT_GT(top, 0u) << undrawn.stop_reason;
  const auto run = [&] {
    return fighter_scene::run_scene(kJump, static_cast<unsigned>(top + 1), false, static_cast<int>(top), 0,
                                    std::nullopt, shared);
  };
  const SceneRun first = run(), second = run();
  ASSERT_EQ(first.picture.size(), 480u * 272u) << first.stop_reason;
  ASSERT_EQ(first.frames.size(), top + 1);
  EXPECT_EQ(std::memcmp(first.frames.data(), undrawn.frames.data(), first.frames.size() * sizeof(HarnessFrame)), 0)
      << "drawing a frame moves no frame of the scene";
  EXPECT_EQ(first.picture, second.picture) << "both runs draw the frame alike";
  for (int slot = 0; slot < 2; ++slot) {
    const HarnessFighterFrame& f = first.frames.back().fighters[slot];
    EXPECT_NE(f.s540 & kAirborne, 0u) << "slot " << slot;
    EXPECT_GT(f.position[1], 0.5f) << "slot " << slot << " high in the air";
    EXPECT_EQ(f.position[2], slot == 0 ? -1.5f : 1.5f) << "slot " << slot << " in place";
  }
  fighter_scene::expect_golden(first.picture, "scene_both_in_the_air.png");
}

// A longer start-up (a bigger image takes longer to start) moves no frame of the scene against
// the input script's times.
TEST(FighterScene, ALongerStartUpMovesNoFrame) {
  const std::size_t top = jump_top(move_scene().frames);
  ASSERT_GT(top, 0u);
  const auto frames = static_cast<unsigned>(top + 1);
  const SceneRun prompt = fighter_scene::run_scene(kMoveScript, frames, false, static_cast<int>(top));
  ASSERT_EQ(prompt.picture.size(), 480u * 272u) << prompt.stop_reason;
  for (const kelprun::u32 delay_us : {7000u, 45000u}) {
    const SceneRun late = fighter_scene::run_scene(kMoveScript, frames, false, static_cast<int>(top), delay_us);
    ASSERT_EQ(late.frames.size(), prompt.frames.size()) << late.stop_reason;
    EXPECT_EQ(std::memcmp(late.frames.data(), prompt.frames.data(), prompt.frames.size() * sizeof(HarnessFrame)), 0)
        << "started " << delay_us << " us later";
    EXPECT_TRUE(late.picture == prompt.picture) << "started " << delay_us << " us later";
  }
}

// A start-up that runs past the first frame's vblank is no start.
TEST(FighterScene, AStartUpPastTheFirstFrameIsRefused) {
  const SceneRun run = fighter_scene::run_scene(kMoveScript, 10, false, -1, 600000);
  EXPECT_FALSE(run.started);
  EXPECT_TRUE(run.frames.empty());
}

TEST(FighterScene, WalkingBackIntoAWallStopsThere) {
  const SceneRun run = fighter_scene::run_scene("0-3000:LEFT", 150, true);
  ASSERT_TRUE(run.started) << run.stop_reason;
  int touching = 0;
  for (std::size_t n = 0; n < run.frames.size(); ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[0];
    ASSERT_GE(f.position[2], -4.1f - 1e-4f) << "frame " << n << ": the wall at -4.5, the body's radius 0.4";
    if ((f.s540 & kTouches) == 0) continue;
    ++touching;
    EXPECT_EQ(f.wall_push[0], 0.0f);
    EXPECT_EQ(f.wall_push[2], 1.0f) << "frame " << n;
  }
  EXPECT_GE(touching, 40);
  EXPECT_NEAR(run.frames.back().fighters[0].position[2], -4.1f, 1e-4f) << "stopped there";
}

// Fighter 1 moved 1.5 aside: fighter 0 backs away along its line to fighter 1, tracking it,
// into the wall; the wall's push (+1488 along +z) points within 0.6 of fighter 1, so it pushes
// straight at fighter 1 instead, against the walk: fighter 0 stops on that line rather than
// sliding along the wall.
TEST(FighterScene, AWallTowardTheTargetPushesStraightAtIt) {
  constexpr float kAside = 1.5f, kTargetZ = 1.5f, kSlope = kAside / 3.0f;  // the line's dx/dz
  const SceneRun run = fighter_scene::run_scene("0-3000:LEFT", 150, true, -1, 0, std::nullopt, {kAside, false});
  ASSERT_TRUE(run.started) << run.stop_reason;
  int touching = 0;
  for (std::size_t n = 1; n < run.frames.size(); ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[0];
    const HarnessFighterFrame& before = run.frames[n - 1].fighters[0];
    if ((f.s540 & kTouches) == 0) continue;
    EXPECT_EQ(f.wall_push[0], 0.0f) << "frame " << n;
    EXPECT_EQ(f.wall_push[2], 1.0f) << "frame " << n;
    if (++touching <= 5) continue;  // the walk's last step into the wall
    EXPECT_NEAR(f.position[0], before.position[0], 1e-3f) << "frame " << n << ": no slide along the wall";
    EXPECT_NEAR(f.position[2], before.position[2], 1e-3f) << "frame " << n;
  }
  EXPECT_GE(touching, 40);
  const HarnessFighterFrame& last = run.frames.back().fighters[0];
  EXPECT_NEAR(last.position[2], -4.1f, 0.01f) << "at the wall";
  EXPECT_NEAR(last.position[0], kAside + (last.position[2] - kTargetZ) * kSlope, 0.05f) << "on the line to fighter 1";
}

}  // namespace
