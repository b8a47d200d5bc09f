// The two-fighter scene on the booted kernel with acting characters (acting_package.h), run
// through the battle's passes: each frame the package scripts step, the control step's
// selection chain picks the actions and the commits take them. Driven by an input script on
// pad 0 (a walk, a stop, a quarter circle and square, a jump forward, a walk back, a cross),
// fighter 0 equals the host model of its frame (fighter_acting_model.cpp) frame by frame from
// the pad words the guest read back, as it does walking on past fighter 1 (the stick mirrored)
// and in square's attack (its program's decision taken); the walking jump lands in a slide;
// two runs leave the same RAM at every vertical blank; with both fighters on pad 0 the top of
// their jumps equals its golden; in the room, the chain's walk back ends at the wall; the
// host's game-state reader finds both fighters.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <set>

#include "fighter_acting_model.h"
#include "fighter_scene.h"
#include "scene_golden.h"
#include "scene_host_positions.h"

namespace {

using fighter_scene::ActingFrame;
using fighter_scene::kLanded;
using fighter_scene::SceneRun;
using namespace fighter_assets::acting;

// Walk in (a circle on the way: the walking program's decision waits in the ring), stop, a
// quarter circle (down, down-forward, forward) and square, stop, a jump out of a walk, a walk
// back with a cross on the way (the standing program must not see it), a cross; the scene's
// first frame comes half a second after power-on.
const char* const kActingScript =
    "700-800:RIGHT,800-850:RIGHT+CIRCLE,850-900:RIGHT,"
    "1400-1450:DOWN,1450-1500:DOWN+RIGHT,1500-1550:RIGHT,1550-1600:RIGHT+SQUARE,"
    "1950-2000:RIGHT,2000-2050:RIGHT+TRIANGLE,2050-2300:RIGHT,"
    "2800-3000:LEFT,3000-3050:LEFT+CROSS,3050-3300:LEFT,3500-3550:CROSS";
constexpr unsigned kActingFrames = 220;
constexpr int kStepAside = 6, kStop = 22;  // the stick's moves down and back to a stand

SceneRun acting_run(const char* script, unsigned frames, bool room = false, int drawn = -1,
                    const fighter_scene::TargetSetUp& target = {}) {
  return fighter_scene::run_scene(script, frames, room, drawn, 0, std::nullopt, target, std::nullopt, true);
}

const SceneRun& acting_scene() {
  static const SceneRun run = acting_run(kActingScript, kActingFrames);
  return run;
}

unsigned bits(float v) { return std::bit_cast<unsigned>(v); }

// Every frame of fighter 0 against the model's, bit-exact.
void expect_follows_the_model(const SceneRun& run, unsigned frames) {
  ASSERT_TRUE(run.started) << run.stop_reason;
  ASSERT_EQ(run.frames.size(), frames);
  const std::vector<ActingFrame> model = fighter_scene::acting_frames(run.frames);
  for (std::size_t n = 0; n < run.frames.size(); ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[0];
    const ActingFrame& m = model[n];
    SCOPED_TRACE("frame " + std::to_string(n));
    ASSERT_EQ(f.input_held, m.held);
    ASSERT_EQ(f.input_pressed, m.pressed);
    ASSERT_EQ(f.action, m.action);
    ASSERT_EQ(f.committed_action, m.committed);
    ASSERT_EQ(f.previous_action, m.previous);
    ASSERT_EQ(bits(f.action_time), bits(m.action_time)) << f.action_time << " " << m.action_time;
    ASSERT_EQ(f.s540 & fighter_scene::kActingFollowed540, m.s540) << std::hex << f.s540;
    ASSERT_EQ((f.s560 & kLanded) != 0, m.landed);
    ASSERT_EQ(f.matched_action, m.matched_action);
    ASSERT_EQ(f.matched_frames, m.matched_frames);
    ASSERT_EQ(f.decision_actions[0], m.decision_actions[0]);
    ASSERT_EQ(f.decision_actions[1], m.decision_actions[1]);
    ASSERT_EQ(f.decision_write, m.decision_write);
    ASSERT_EQ(bits(f.speed_forward), bits(m.forward)) << f.speed_forward;
    ASSERT_EQ(bits(f.speed_y), bits(m.vertical)) << f.speed_y;
    ASSERT_EQ(bits(f.carried_speed), bits(m.carried)) << f.carried_speed;
    ASSERT_EQ(bits(f.slide_speed), bits(m.slide)) << f.slide_speed;
    ASSERT_EQ(f.position[0], 0.0f);
    ASSERT_EQ(bits(f.position[1]), bits(m.y)) << f.position[1];
    ASSERT_EQ(bits(f.position[2]), bits(m.z)) << f.position[2];
    ASSERT_EQ(f.facing, m.facing);
  }
}

TEST(FighterActingScene, FighterZeroFollowsTheChainsModelFrameByFrame) {
  expect_follows_the_model(acting_scene(), kActingFrames);
}

// The script reaches every handler the model follows: each answer of the chain on the frames
// it should come, and both programs' decisions.
TEST(FighterActingScene, TheChainAnswersEachMoveOfTheScript) {
  const SceneRun& run = acting_scene();
  ASSERT_TRUE(run.started) << run.stop_reason;
  const std::vector<ActingFrame> model = fighter_scene::acting_frames(run.frames);
  std::map<int, int> changes;  // action -> the frames the chain changed to it
  std::set<int> decisions;
  int waiting = 0;  // frames a decision waits in the ring
  for (std::size_t n = 1; n < run.frames.size(); ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[0];
    if (f.action != run.frames[n - 1].fighters[0].action) {
      ++changes[f.action];
      EXPECT_EQ(model[n].chain_answer, f.action) << "frame " << n;
      EXPECT_EQ(f.action_time, 0.0f) << "frame " << n << ": committed on its frame";
    }
    for (int d : f.decision_actions) decisions.insert(d);
    waiting += f.decision_write != 0;
  }
  const std::map<int, int> expected = {{kStand, 5}, {kWalk, 4}, {kStop, 3}, {kStepAside, 1}, {kDash, 1},
                                       {kJump, 1},  {kLanding, 1}, {kWalkBack, 2}, {kAttack, 2}};
  EXPECT_EQ(changes, expected);
  EXPECT_TRUE(decisions.count(kStandingProgram) == 1 && decisions.count(kWalkingProgram) == 1);
  EXPECT_GE(waiting, 3) << "the circle's decision stays in the ring until the stop's commit";
}

// The jump out of the walk carries the walk's speed through the air (+1400: the jump's
// airborne state keeps the held button from starting it again) and lands in a slide of that
// speed, which slows by 0.4 of it a frame until it stops.
TEST(FighterActingScene, AWalkingJumpCarriesItsSpeedIntoTheLandingsSlide) {
  const SceneRun& run = acting_scene();
  ASSERT_TRUE(run.started) << run.stop_reason;
  std::size_t landed = 0;
  int carrying = 0;
  for (std::size_t n = 1; n < run.frames.size() && landed == 0; ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[0];
    if ((f.s560 & kLanded) != 0) landed = n;
    carrying += f.action == kJump && f.carried_speed == kWalkSpeed;
  }
  ASSERT_GT(landed, 0u) << "the jump lands";
  EXPECT_GE(carrying, 15) << "the walk's speed carried through the jump";
  const float slide = run.frames[landed].fighters[0].slide_speed;
  EXPECT_EQ(slide, kWalkSpeed);
  int sliding = 0;
  float z = run.frames[landed].fighters[0].position[2];
  for (std::size_t n = landed + 1; n < run.frames.size() && run.frames[n].fighters[0].slide_speed != 0.0f; ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[0];
    EXPECT_LT(f.slide_speed, run.frames[n - 1].fighters[0].slide_speed) << "frame " << n;
    EXPECT_GT(f.position[2], z) << "frame " << n << ": slides on";
    z = f.position[2];
    ++sliding;
  }
  EXPECT_EQ(sliding, 2) << "0.05, 0.03, 0.01, then stopped";
}

// Fighter 0 walks on through fighter 1 (the bodies do not push here): once past it, fighter 1
// is behind (+540 0x2000, 0x10000, 0x20000 for both), so the next frame's stick reads mirrored
// and the held right walks fighter 0 back; back in front, forward again. Tracking keeps both
// facings (the target straight behind needs no turn), and the model holds throughout.
TEST(FighterActingScene, WalkingPastFighterOneFlipsTheMirrorAndTheModelHolds) {
  constexpr unsigned kCrossingFrames = 160;
  constexpr unsigned kBeyond = 0x2000 | 0x10000 | 0x20000;
  const SceneRun run = acting_run("700-4000:RIGHT", kCrossingFrames);
  expect_follows_the_model(run, kCrossingFrames);
  int behind = 0, mirrored = 0;
  for (std::size_t n = 1; n < run.frames.size(); ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[0];
    const HarnessFighterFrame& other = run.frames[n].fighters[1];
    const bool past = f.position[2] > other.position[2];
    ASSERT_EQ(f.s540 & kBeyond, past ? kBeyond : 0u) << "frame " << n;
    ASSERT_EQ(other.s540 & kBeyond, past ? kBeyond : 0u) << "frame " << n;
    ASSERT_EQ(other.facing, -32768) << "frame " << n;
    behind += past;
    if (f.pad_buttons == 0) continue;
    const bool was_past = (run.frames[n - 1].fighters[0].s540 & kBeyond) != 0;
    ASSERT_EQ(f.input_held & 0xC, was_past ? 0x4u : 0x8u) << "frame " << n << ": right reads back once past";
    mirrored += was_past;
  }
  EXPECT_GE(behind, 20);
  EXPECT_GE(mirrored, 20);
  EXPECT_GT(run.frames.back().fighters[0].position[2], 1.3f) << "stays about fighter 1";
}

// Square's attack puts fighter 0 in the attack state with its attack set open: on its first
// frame the program of the attack leaves the follow-up in the ring and the chain's command
// decision takes it at once (the window opens with the set), the commit takes the follow-up
// over the cleared committed action, and the next frame the free fighter stands again. The
// model holds throughout.
TEST(FighterActingScene, TheAttacksProgramDecisionIsTakenInTheAttackState) {
  constexpr unsigned kAttackFrames = 60;
  const SceneRun run = acting_run("1000-1050:SQUARE", kAttackFrames);
  expect_follows_the_model(run, kAttackFrames);
  std::vector<int> actions;
  std::size_t attack = 0;
  for (std::size_t n = 1; n < run.frames.size(); ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[0];
    if (f.action == run.frames[n - 1].fighters[0].action) continue;
    actions.push_back(f.action);
    if (f.action == kHeavyAttack) attack = n;
  }
  EXPECT_EQ(actions, (std::vector<int>{kHeavyAttack, kFollowUp, kStand}));
  ASSERT_GT(attack, 0u);
  ASSERT_LT(attack + 2, run.frames.size());
  const HarnessFighterFrame& taken = run.frames[attack + 1].fighters[0];
  EXPECT_EQ(taken.action, kFollowUp);
  EXPECT_EQ(taken.committed_action, kFollowUp);
  EXPECT_EQ(taken.previous_action, kHeavyAttack);
  EXPECT_EQ(taken.decision_actions[0], kFollowUp) << "the decision came from the ring";
  EXPECT_EQ(taken.s540 & 0x1, 0u) << "not free in the attack";
  EXPECT_EQ(run.frames[attack + 2].fighters[0].action, kStand);
}

TEST(FighterActingScene, FighterOneStandsUntouched) {
  const SceneRun& run = acting_scene();
  ASSERT_TRUE(run.started) << run.stop_reason;
  for (std::size_t n = 0; n < run.frames.size(); ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[1];
    ASSERT_EQ(f.input_held, 0u) << "frame " << n;
    ASSERT_EQ(f.action, kStand) << "frame " << n;
    ASSERT_EQ(f.position[2], 1.5f) << "frame " << n;
    ASSERT_EQ(f.facing, -32768) << "frame " << n;
  }
}

TEST(FighterActingScene, TwoRunsLeaveTheSameRamAtEveryVblank) {
  const SceneRun& first = acting_scene();
  const SceneRun second = acting_run(kActingScript, kActingFrames);
  ASSERT_TRUE(second.started) << second.stop_reason;
  ASSERT_GE(first.vblank_hashes.size(), kActingFrames);
  EXPECT_EQ(first.vblank_hashes, second.vblank_hashes);
  EXPECT_EQ(first.ram_sha256, second.ram_sha256);
}

TEST(FighterActingScene, TheHostReadsTheFightersWhereTheyStand) {
  const SceneRun& run = acting_scene();
  ASSERT_FALSE(run.frames.empty()) << run.stop_reason;
  fighter_scene::expect_host_read_positions(run);
}

// In the room the chain keeps fighter 0 walking back (action 2) into the wall at z -4.5: the
// push-out holds its body (radius 0.4) at -4.1, marks the touch (+540 0x1000) and pushes along
// +z (+1488).
TEST(FighterActingScene, WalkingBackIntoAWallStopsThere) {
  const SceneRun run = acting_run("0-4000:LEFT", 150, true);
  ASSERT_TRUE(run.started) << run.stop_reason;
  constexpr unsigned kTouches = 0x1000;
  int touching = 0;
  for (std::size_t n = 0; n < run.frames.size(); ++n) {
    const HarnessFighterFrame& f = run.frames[n].fighters[0];
    ASSERT_GE(f.position[2], -4.1f - 1e-4f) << "frame " << n;
    if ((f.s540 & kTouches) == 0) continue;
    ++touching;
    EXPECT_EQ(f.action, kWalkBack) << "frame " << n;
    EXPECT_EQ(f.wall_push[0], 0.0f) << "frame " << n;
    EXPECT_EQ(f.wall_push[2], 1.0f) << "frame " << n;
  }
  EXPECT_GE(touching, 40);
  EXPECT_NEAR(run.frames.back().fighters[0].position[2], -4.1f, 1e-4f) << "stopped there";
}

// Fighter 1 reads pad 0 too: both walk in and jump out of the walk at once; the frame where
// both are highest equals its golden in two runs.
TEST(FighterActingScene, BothFightersAtTheTopOfTheirJumpsEqualTheirGolden) {
  const char* const kWalkAndJump = "700-900:RIGHT,1000-1050:RIGHT+TRIANGLE";
  const fighter_scene::TargetSetUp shared = {0.0f, true};
  const auto run = [&](unsigned frames, int drawn) { return acting_run(kWalkAndJump, frames, false, drawn, shared); };
  const SceneRun undrawn = run(90, -1);
  ASSERT_TRUE(undrawn.started) << undrawn.stop_reason;
  std::size_t top = 0;
  for (std::size_t n = 1; n < undrawn.frames.size() && top == 0; ++n) {
    if (undrawn.frames[n].fighters[0].position[1] < undrawn.frames[n - 1].fighters[0].position[1]) top = n - 1;
  }
  ASSERT_GT(top, 0u);
  const SceneRun first = run(static_cast<unsigned>(top + 1), static_cast<int>(top));
  const SceneRun second = run(static_cast<unsigned>(top + 1), static_cast<int>(top));
  ASSERT_EQ(first.picture.size(), 480u * 272u) << first.stop_reason;
  EXPECT_EQ(first.picture, second.picture) << "both runs draw the frame alike";
  for (int slot = 0; slot < 2; ++slot) {
    const HarnessFighterFrame& f = first.frames.back().fighters[slot];
    EXPECT_EQ(f.action, kJump) << "slot " << slot;
    EXPECT_GT(f.position[1], 1.0f) << "slot " << slot << " high in the air";
    EXPECT_EQ(std::abs(f.position[2]), std::abs(first.frames.back().fighters[0].position[2])) << "slot " << slot;
  }
  EXPECT_LT(first.frames.back().fighters[0].position[2], -0.5f) << "walked in from -1.5";
  fighter_scene::expect_golden(first.picture, "acting_both_at_the_top.png");
}

}  // namespace
