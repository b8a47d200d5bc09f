// The two-fighter scene on the booted kernel with fighter 1 a computer player whose behaviour
// steps run before each frame's passes, fighter 0 walking by an input script with attack
// windows opened by hand: each frame the state's virtual pad, flags, counters and plans equal
// a host model of the step from the words it read; no draw of the computer player moves the
// game's seed; fighter 1 guards an attack within reach and only there; the level decides the
// first attack decision; two runs leave the same memory.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <sstream>

#include "cpu_model.h"
#include "fighter_scene.h"

namespace {

using fighter_scene::SceneRun;
using fighters_test::CpuBehaviourModel;
using fighters_test::CpuRandModel;
using fighters_test::CpuStepModel;

// Walk in, walk back out of reach, walk in again (the first frame half a second after
// power-on, a frame every 16.7 ms); the driver opens fighter 0's windows at frames 45, 100,
// 200 (out of reach) and 300.
const char* const kCpuScript = "500-1000:RIGHT,2500-3300:LEFT,4300-5700:RIGHT";
constexpr unsigned kCpuFrames = 320;
constexpr int32_t kStrongest = 1000, kWeakest = -1000;  // strength adjustments past either end
constexpr uint32_t kGuard = 0x4, kAttackButton = 0x10, kReleased = 0x40000000, kGoAhead = 0x800;
constexpr uint32_t kAttacking = 0x2000, kWindowOpen = 0x1;
constexpr float kReach = 3.25f;  // character 1's reach plus one unit
constexpr uint8_t kCounterPlan = 1;
constexpr int32_t kAttackAction = 40;

// The driver's behaviour (guest/cpu_scene_driver.cpp).
CpuBehaviourModel behaviour() {
  CpuBehaviourModel b;
  b.six[0][0] = 0, b.six[0][1] = 120;
  b.candidates = {{2, 0, 0x2, 0, 0, 0x1, 3, kCounterPlan}, {16, kAttacking, 0x2, 2, 12, 0x1, 2, 2}};
  b.plans = {{kCounterPlan, kAttackButton, 6, true}, {2, kGuard, 10, false}};
  return b;
}

uint32_t game_draw(uint32_t seed) { return seed * 214013u + 2531011u; }

int32_t state_seed(uint32_t game_seed) { return static_cast<int32_t>((game_draw(game_seed) >> 16) & 0xFFFF) >> 8; }

// A game seed whose computer state (seeded other than 0), at the first attack, draws an attack
// decision that passes at level 255 and fails at level 0: its second draw (the candidate roll)
// lies between the two levels' thresholds, (144 - 6) x 128 and (255 - 6) x 128.
uint32_t deciding_seed() {
  for (uint32_t s = 1;; ++s) {
    if (state_seed(s) == 0) continue;
    CpuRandModel r{state_seed(s)};
    r.next();
    const int32_t roll = r.next();
    if (roll >= 17664 && roll < 31872) return s;
  }
}

SceneRun run(int32_t strength) {
  return fighter_scene::run_scene(kCpuScript, kCpuFrames, false, -1, 0,
                                  fighter_scene::CpuPlayer{strength, deciding_seed()});
}

const SceneRun& strongest() {
  static const SceneRun r = run(kStrongest);
  return r;
}

const SceneRun& weakest() {
  static const SceneRun r = run(kWeakest);
  return r;
}

// The state's words after the fighters' and the game's seeds, in order.
constexpr const char* kStateWords[] = {
    "buttons", "flags", "plan_flags", "current", "previous", "seed", "level", "plan_idle", "wait",
    "queued", "delay", "delay_priority", "sub_state", "guard_count", "attack_count", "hits_taken",
    "shot_distance", "volume_distance", "opponent_flat", "opponent_distance", "guards_standing",
    "guards_crouching", "guards_and_attacks", "frames_0x20", "moves_a", "moves_b", "recovery",
    "allowance", "impatience", "react", "step", "register2", "register21"};
constexpr std::size_t kStateStart = offsetof(CpuSceneFrame, buttons);
static_assert(sizeof(kStateWords) / sizeof(kStateWords[0]) * 4 == sizeof(CpuSceneFrame) - kStateStart);

// The state words that differ, by name.
std::string differences(const CpuSceneFrame& got, const CpuSceneFrame& want) {
  std::ostringstream out;
  for (std::size_t i = 0; i < sizeof(kStateWords) / sizeof(kStateWords[0]); ++i) {
    uint32_t a, b;
    std::memcpy(&a, reinterpret_cast<const char*>(&got) + kStateStart + 4 * i, 4);
    std::memcpy(&b, reinterpret_cast<const char*>(&want) + kStateStart + 4 * i, 4);
    if (a != b) out << kStateWords[i] << " 0x" << std::hex << a << " (model 0x" << b << ") " << std::dec;
  }
  return out.str();
}

void follows_the_model(const SceneRun& r, int32_t level) {
  ASSERT_TRUE(r.started) << r.stop_reason;
  ASSERT_EQ(r.frames.size(), kCpuFrames);
  ASSERT_EQ(r.cpu_frames.size(), kCpuFrames);
  ASSERT_EQ(r.cpu_created_seed, state_seed(deciding_seed())) << "seeded from the game's draw, shifted by 8";
  ASSERT_EQ(r.cpu_frames.front().game_seed_before, game_draw(deciding_seed())) << "the state's making draws once";
  CpuStepModel model(behaviour(), level, r.cpu_created_seed);
  for (std::size_t n = 0; n < kCpuFrames; ++n) {
    const CpuSceneFrame& got = r.cpu_frames[n];
    model.step(got.cpu, got.opponent);
    ASSERT_FALSE(model.unmodelled) << "frame " << n;
    ASSERT_EQ(differences(got, model.frame()), "") << "frame " << n;
    ASSERT_EQ(got.game_seed_after, got.game_seed_before) << "frame " << n << ": no computer draw moves the game's seed";
    // The pad reaches the fighter as its own input bits.
    ASSERT_EQ(r.frames[n].fighters[1].input_held & kGuard, got.buttons & kGuard) << "frame " << n;
  }
}

TEST(CpuScene, TheStrongestComputerPlayerFollowsTheModelFrameByFrame) { follows_the_model(strongest(), 255); }

TEST(CpuScene, TheWeakestComputerPlayerFollowsTheModelFrameByFrame) { follows_the_model(weakest(), 0); }

TEST(CpuScene, TheLevelDecidesTheFirstAttackDecision) {
  const SceneRun& strong = strongest();
  const SceneRun& weak = weakest();
  ASSERT_EQ(strong.cpu_frames.size(), kCpuFrames) << strong.stop_reason;
  ASSERT_EQ(weak.cpu_frames.size(), kCpuFrames) << weak.stop_reason;
  std::size_t first = 0;
  while (first < kCpuFrames && (strong.cpu_frames[first].opponent.s532 & kAttacking) == 0) {
    EXPECT_EQ(strong.cpu_frames[first].buttons, weak.cpu_frames[first].buttons) << "frame " << first;
    ++first;
  }
  ASSERT_LT(first, kCpuFrames);
  const CpuSceneFrame& s = strong.cpu_frames[first];
  const CpuSceneFrame& w = weak.cpu_frames[first];
  EXPECT_LT(s.opponent_flat, kReach) << "within reach";
  EXPECT_EQ(s.buttons, kGuard) << "the roll passes: the go-ahead and the guard";
  EXPECT_NE(s.flags & kGoAhead, 0u);
  EXPECT_EQ(s.current >> 24, kCounterPlan);
  EXPECT_EQ(s.register2, kCounterPlan);
  EXPECT_EQ(w.buttons, kReleased) << "the roll fails: held without the go-ahead";
  EXPECT_EQ(w.flags & kGoAhead, 0u);
}

TEST(CpuScene, FighterOneGuardsAnAttackWithinReachOnlyAndCountersAfterIt) {
  const SceneRun& r = strongest();
  ASSERT_EQ(r.cpu_frames.size(), kCpuFrames) << r.stop_reason;
  int near_open = 0, far_open = 0, guarded = 0, attacks = 0;
  for (std::size_t n = 0; n < kCpuFrames; ++n) {
    const CpuSceneFrame& c = r.cpu_frames[n];
    const bool open = (c.opponent.s532 & kAttacking) != 0 && (c.opponent.set_state & kWindowOpen) != 0;
    const bool guards = (c.buttons & kGuard) != 0 && (r.frames[n].fighters[1].input_held & kGuard) != 0;
    if (open && (c.flags & kGoAhead) != 0) {
      (c.opponent_flat <= kReach ? near_open : far_open) += 1;
      EXPECT_EQ(guards, c.opponent_flat <= kReach) << "frame " << n << " at " << c.opponent_flat;
    }
    guarded += guards;
    attacks += r.frames[n].fighters[1].action == kAttackAction;
  }
  EXPECT_GE(near_open, 25) << "the windows within reach";
  EXPECT_GE(far_open, 5) << "the window out of reach";
  EXPECT_GE(guarded, 20);
  EXPECT_GE(attacks, 1) << "the counter plan presses the attack button after a window";
}

TEST(CpuScene, TwoRunsLeaveTheSameMemory) {
  const SceneRun again = run(kStrongest);
  ASSERT_TRUE(again.started) << again.stop_reason;
  EXPECT_EQ(again.ram_sha256, strongest().ram_sha256);
  EXPECT_EQ(again.ram_sha256.size(), 64u);
  ASSERT_EQ(again.cpu_frames.size(), strongest().cpu_frames.size());
  EXPECT_EQ(std::memcmp(again.cpu_frames.data(), strongest().cpu_frames.data(), again.cpu_frames.size() * sizeof(CpuSceneFrame)), 0);
}

}  // namespace
