// The two-fighter scene through the battle's passes on the booted kernel, driven by an input
// script on pad 0 (walk in, let go, then hold back) whose actions the selection chain picks,
// and the driver's hits: every frame both
// fighters' stops, vitals, gauge, flash, push and opponent and the battle's words equal a host
// model; two runs hash the same RAM at every frame; the frame mid-flash equals its golden.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "battle_harness_run.h"
#include "harness_golden.h"
#include "battle_harness_model.h"

namespace {

using battle_harness::ModelFrame;
using battle_harness::SceneRun;

constexpr unsigned kPushed = 0x20, kLowLife = 0x2, kRoundActing = 0x1;
constexpr int kWalkBack = 2, kWalkEnd = 22;
// The free stretch between the two holds, 1400 to 1500, is what lets the walk end before back is
// held; the single walk-end frame counted below depends on it.
const char* const kScript = "500-1400:RIGHT,1500-4000:LEFT";
constexpr unsigned kFrames = 130;
constexpr int kMidFlash = battle_harness::kFirstHit + 1;  // the first pass near red

// The run is made on the first call and kept in a function-local static, so the tests that compare
// against it share one run and must not change it.
const SceneRun& scene() {
  static const SceneRun run = battle_harness::run_scene(kScript, kFrames);
  return run;
}

TEST(BattleHarness, BothFightersFollowTheModelFrameByFrame) {
  const SceneRun& run = scene();
  ASSERT_TRUE(run.started) << run.stop_reason;
  ASSERT_EQ(run.frames.size(), kFrames);
  ASSERT_EQ(run.battle.size(), kFrames);
  // The model takes the recorded frames as its input, so the size checks above must stop the test
  // first if the run came up short.
  const std::vector<ModelFrame> model = battle_harness::model_frames(run.frames);
  int pushed = 0, stopped = 0, held = 0, flashing = 0, walking_back = 0, walks_ended = 0;
  for (std::size_t n = 0; n < kFrames; ++n) {
    const HarnessBattleFrame& b = run.battle[n];
    ASSERT_EQ(b.battle_flags, 0u) << "frame " << n;
    ASSERT_EQ(b.side_flags, 0u) << "frame " << n;
    ASSERT_EQ(b.round_flags, kRoundActing) << "frame " << n;
    ASSERT_EQ(b.round_ticks, 0) << "frame " << n;
    // Or-ing the three integers gives 0 only when all three are 0, so one comparison covers the
    // record.
    for (const ScoreRecord& s : b.scores) ASSERT_EQ(s.score | s.wins | s.time, 0) << "frame " << n;
    for (int i = 0; i < kHarnessFighters; ++i) {
      const HarnessBattleFighter& g = b.fighters[i];
      const HarnessFighterFrame& f = run.frames[n].fighters[i];
      const battle_harness::ModelFighter& m = model[n][i];
      const std::string at = "frame " + std::to_string(n) + " fighter " + std::to_string(i);
      ASSERT_EQ(f.action, m.action) << at;
      // Frame 0 has no frame before it to compare with; afterwards previous_action is checked just
      // on the frames where the action changes.
      if (n > 0 && f.action != run.frames[n - 1].fighters[i].action) {
        ASSERT_EQ(f.previous_action, run.frames[n - 1].fighters[i].action) << at << ": the old action kept";
      }
      ASSERT_NEAR(f.position[2], m.z, 1e-4f) << at;
      ASSERT_EQ(g.hit_stop, m.hit_stop) << at;
      ASSERT_EQ(g.stop_counter, m.stop) << at;
      ASSERT_EQ(g.damage, m.damage) << at;
      // The gauge is compared by its bits, so a rounding difference in the last place fails, where
      // the position above has a tolerance.
      ASSERT_EQ(std::bit_cast<unsigned>(g.gauge), std::bit_cast<unsigned>(m.gauge)) << at << " " << g.gauge;
      ASSERT_EQ(g.vitals_flags & kLowLife, m.vitals_flags) << at;
      ASSERT_EQ((g.s540 & kPushed) != 0, m.pushed) << at;
      ASSERT_EQ(g.flash_colour, m.flash_colour) << at;
      ASSERT_EQ(g.target, b.fighters[1 - i].self) << at << ": the opponent stays";
      // Both fighters add to these counts except flashing, which takes fighter 1 alone. Eight
      // frames of hit-stop on two fighters therefore make held 16.
      pushed += m.pushed, stopped += m.stop != 0, held += m.hit_stop != 0, flashing += m.flash_colour != 0 && i == 1,
          walking_back += m.action == kWalkBack, walks_ended += m.action == kWalkEnd;
    }
  }
  EXPECT_GE(pushed, 10) << "walking in pushes both";
  EXPECT_EQ(held, 16) << "8 frames of hit-stop on each";
  EXPECT_EQ(stopped, 4);
  EXPECT_GE(flashing, 26) << "two passes of 8 frames and the fade";
  EXPECT_GE(walking_back, 40) << "the chain walks fighter 0 back while back is held";
  EXPECT_EQ(walks_ended, 1) << "letting go of forward ends the walk for one frame";
  const HarnessBattleFighter& last = run.battle.back().fighters[1];
  EXPECT_EQ(last.damage, 250);
  EXPECT_EQ(last.vitals_flags & kLowLife, kLowLife);
  EXPECT_EQ(run.battle.back().fighters[0].gauge, 3.0f) << "1.4 to the top";
}

TEST(BattleHarness, TwoRunsHashTheSameMemoryEveryFrame) {
  const SceneRun& first = scene();
  const SceneRun second = battle_harness::run_scene(kScript, kFrames);
  ASSERT_TRUE(second.started) << second.stop_reason;
  ASSERT_GE(first.ram_hashes.size(), kFrames);
  // The vectors' lengths are compared as well as the hashes, so a run that hashed an extra frame
  // fails too.
  EXPECT_EQ(first.ram_hashes, second.ram_hashes);
  EXPECT_EQ(std::memcmp(first.battle.data(), second.battle.data(), kFrames * sizeof(HarnessBattleFrame)), 0);
}

TEST(BattleHarness, TheFrameMidFlashEqualsItsGolden) {
  // Frames count from 0, so kMidFlash + 1 frames make the drawn frame the last one, which is why
  // back() below is the mid-flash frame.
  const SceneRun drawn = battle_harness::run_scene(kScript, kMidFlash + 1, kMidFlash);
  ASSERT_EQ(drawn.picture.size(), 480u * 272u) << drawn.stop_reason;
  ASSERT_EQ(drawn.battle.size(), static_cast<std::size_t>(kMidFlash + 1));
  // Only as many frames as this shorter run has are compared, a prefix of the shared run.
  EXPECT_EQ(std::memcmp(drawn.battle.data(), scene().battle.data(), drawn.battle.size() * sizeof(HarnessBattleFrame)), 0)
      << "drawing a frame moves no frame of the scene";
  const unsigned flash = drawn.battle.back().fighters[1].flash_colour;
  EXPECT_NE(flash, 0xFF3030FFu);
  EXPECT_NE(flash, 0xFFFFFFFFu) << "between red and white";
  battle_harness::expect_golden(drawn.picture, "battle_mid_flash.png");
}

}  // namespace
