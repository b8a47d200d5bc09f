// Shots against the stage: a falling shot low enough touches the flat arena plane, spends a
// hit, writes the ground event and bounces off with its contact factor; the rules that keep a
// shot from the test or from spending its hit; the ground test on the floor mesh for spheres and
// capsules, by a ray or a capsule's sweep, and the swept test into the wall mesh with its
// filters and its effect.
#include <gtest/gtest.h>

#include <cmath>

#include "floor_and_wall.h"
#include "shot_field.h"

namespace battle_test {
namespace {

constexpr u32 kGroundTest = 0x4000000, kArenaFloor = 0x8000, kBouncesOff = 0x2000, kContactFactor = 1092;
constexpr u32 kStageTouched = 0x8000, kSweptTest = 0x2000000, kOtherFilter = 0x8000000;
constexpr u32 kFrameStart = 1036, kSecondDelay = kShotSet + 12, kNoEffect = 0x200, kStageTarget = 5;

struct Stage : ShotField {
  u32 shot, w;
  Stage(u32 behaviour, float height, float previous_height, u32 event,
        u32 class_flags = kGroundTest | kArenaFloor | kBouncesOff, float x = 1.0f, bool capsule = false) {
    const u32 lo = g.call(symbols::sym_StgGetArenaCorner, {0}), hi = g.call(symbols::sym_StgGetArenaCorner, {1});
    for (u32 i = 0; i < 3; ++i) g.storef(lo + 4 * i, -10.0f), g.storef(hi + 4 * i, 10.0f);
    g.store(kParams, class_flags);
    g.store(kParams + 8, kNoBoundsEnd | behaviour);
    life(100, 0);
    block(0, 0x4000, 0, 1.0f, 0, 1000);
    shot = make(0);
    w = task(shot);
    g.call(capsule ? symbols::sym_shot_arm_capsule : symbols::sym_shot_arm_sphere, {shot, bits(0.2f), 10});
    g.storef(shot + kShotHitLimit, 5.0f);
    g.storef(shot + kShotVertical, -0.4f);
    g.storef(shot + kContactFactor, 0.5f);
    const float r = std::sqrt(0.5f);
    const float place[] = {x, height, 2.0f};
    for (u32 i = 0; i < 3; ++i) {
      g.storef(shot + kShotPosition + 4 * i, place[i]);
      g.storef(w + kTaskDrawn + 48 + 4 * i, place[i]);
      g.storef(w + kTaskMain + 48 + 4 * i, place[i]);
    }
    g.storef(shot + kShotPrevious, x);
    g.storef(shot + kShotPrevious + 4, previous_height);
    g.storef(shot + kShotPrevious + 8, 1.6f);
    g.storef(w + kTaskMain + 32 + 4, -r);
    g.storef(w + kTaskMain + 32 + 8, r);
    g.call(symbols::sym_ChrShotsFramePrepare, {a});
    g.store(shot + kShotState, g.load(shot + kShotState) | event);
  }
  void pass() { g.call(symbols::sym_ChrShotStagePass, {a}); }
  u32 event() { return g.load(shot + kShotState) & 0x1FF; }
  bool may_hit_stage() { return g.call(symbols::sym_HitSetCanHit, {shot + kShotSet, 0, kStageTarget}) != 0; }
};

// The same shot over the floor-and-wall stage.
struct MeshStage : Stage {
  using Stage::Stage;
  FloorAndWall stage{g};
};

TEST(ShotStage, AFallingShotTouchesTheArenaPlaneAndBouncesOff) {
  Stage t(0, 0.1f, 0.5f, 0);
  t.pass();
  EXPECT_EQ(t.g.load(t.shot + kShotState) & 0x1FF, 0x10u) << "the ground event";
  EXPECT_EQ(t.g.load(t.shot + kShotState) & kStageTouched, kStageTouched);
  EXPECT_FLOAT_EQ(t.g.real(t.shot + kShotHitsUsed), 1.0f);
  EXPECT_FLOAT_EQ(t.pos(t.shot, 1), 0.0f) << "moved onto the plane";
  EXPECT_FLOAT_EQ(t.g.real(t.w + kTaskContact + 4), 0.0f);
  EXPECT_FLOAT_EQ(t.g.real(t.shot + kShotVertical), -0.2f) << "the vertical speed times 0.5";
  EXPECT_NEAR(t.g.real(t.shot + kShotDirection + 4), std::sqrt(0.5f), 1e-5) << "the heading mirrored upward";
  EXPECT_NEAR(t.g.real(t.w + kTaskMain + 32 + 4), std::sqrt(0.5f), 1e-5);
}

TEST(ShotStage, WhatKeepsAShotFromTheGroundTestOrItsHit) {
  struct Case {
    const char* what;
    u32 behaviour;
    float height, previous;
    u32 event;
    u32 expect_event;
    float used;
  };
  const Case cases[] = {{"above 1.5 never tested", 0, 1.6f, 2.0f, 0, 0, 0.0f},
                        {"not falling", 0, 0.1f, 0.1f, 0, 0, 0.0f},
                        {"spends no hit with 0x800", 0x800, 0.1f, 0.5f, 0, 0x10, 0.0f},
                        {"hit a fighter this frame with 0x80000", 0x80000, 0.1f, 0.5f, 0x1, 0x1, 0.0f},
                        {"above the plane by more than its radius", 0, 0.3f, 0.9f, 0, 0, 0.0f}};
  for (const Case& c : cases) {
    Stage t(c.behaviour, c.height, c.previous, c.event);
    t.pass();
    EXPECT_EQ(t.g.load(t.shot + kShotState) & 0x1FF, c.expect_event) << c.what;
    EXPECT_FLOAT_EQ(t.g.real(t.shot + kShotHitsUsed), c.used) << c.what;
    EXPECT_EQ(t.g.load(t.shot + kShotState) & kEnded, 0u) << c.what;
  }
}

TEST(ShotStage, AFallingShotMeetsTheFloorMeshAtItsCentreOrNearItsCapsulesEnd) {
  struct Case {
    const char* what;
    bool capsule;
    float x, height;
    bool touches;
  };
  const Case cases[] = {{"a sphere's centre just below the floor", false, 1.0f, -0.05f, true},
                        {"a sphere's centre above the floor", false, 1.0f, 0.05f, false},
                        {"a sphere beyond the floor's edge", false, 8.0f, -0.05f, false},
                        {"a capsule's end within its radius of the floor", true, 1.0f, 0.1f, true},
                        {"a capsule's end farther than its radius", true, 1.0f, 0.3f, false}};
  for (const Case& c : cases) {
    MeshStage t(0, c.height, c.height + 0.4f, 0, kGroundTest, c.x, c.capsule);
    ASSERT_TRUE(t.may_hit_stage()) << c.what;
    t.pass();
    EXPECT_EQ(t.event(), c.touches ? 0x10u : 0u) << c.what;
    EXPECT_FLOAT_EQ(t.g.real(t.shot + kShotHitsUsed), c.touches ? 1.0f : 0.0f) << c.what;
    EXPECT_EQ(t.may_hit_stage(), !c.touches) << c.what << ": the stage hit effect shown once";
    if (!c.touches) continue;
    EXPECT_FLOAT_EQ(t.pos(t.shot, 0), c.x) << c.what << ": moved to the floor below";
    EXPECT_NEAR(t.pos(t.shot, 1), 0.0f, 1e-6) << c.what;
    EXPECT_FLOAT_EQ(t.pos(t.shot, 2), 2.0f) << c.what;
    EXPECT_NEAR(std::fabs(t.g.real(t.w + kTaskContact + 12 + 4)), 1.0f, 1e-6) << c.what << ": the floor's normal";
    EXPECT_NEAR(t.g.real(t.w + kTaskMain + 48 + 4), 0.0f, 1e-6) << c.what << ": the main matrix moved too";
  }
}

// With +20 bit 0x8000 a falling capsule is swept from its second end back to its first against
// the floor mesh: an end within its radius of the floor, above or below it, is put back on the
// floor with the capsule resting on it, its radius above; the ray straight down from the end
// puts it on the surface itself. Either way an end deeper than its radius below the floor is
// not met: the floor query corrects a sphere standing within its radius of a floor (its
// crossing test runs level), and the ray's point lies farther than the radius from the end.
TEST(ShotStage, AFallingCapsuleSweptIntoTheFloorMeshRestsOnIt) {
  struct Case {
    const char* what;
    u32 mode;
    float x, end_y;  // the second end's; the first end is at (x, 0.5, 2)
    bool touches;
    float rests_at;
  };
  constexpr u32 kSweptCapsules = 0x8000;
  const Case cases[] = {{"an end just below the floor", kSweptCapsules, 1.0f, -0.1f, true, 0.2f},
                        {"an end within its radius above the floor", kSweptCapsules, 1.0f, 0.1f, true, 0.2f},
                        {"an end farther than its radius above it", kSweptCapsules, 1.0f, 0.3f, false, 0.0f},
                        {"an end beyond the floor's edge", kSweptCapsules, 8.0f, -0.1f, false, 0.0f},
                        {"the ray from an end just below the floor", 0, 1.0f, -0.1f, true, 0.0f},
                        {"the ray from an end above the floor", 0, 1.0f, 0.1f, true, 0.0f},
                        {"an end deeper than its radius below the floor", kSweptCapsules, 1.0f, -0.3f, false, 0.0f},
                        {"the ray from an end deeper than its radius", 0, 1.0f, -0.3f, false, 0.0f}};
  for (const Case& c : cases) {
    MeshStage t(0, c.end_y, c.end_y + 0.4f, 0, kGroundTest, c.x, true);
    t.g.store(t.shot + kShotMode, t.g.load(t.shot + kShotMode) | c.mode);
    const float first[] = {c.x, 0.5f, 2.0f};
    for (u32 i = 0; i < 3; ++i) t.g.storef(t.w + kTaskStart + 48 + 4 * i, first[i]);
    t.pass();
    EXPECT_EQ(t.event(), c.touches ? 0x10u : 0u) << c.what;
    EXPECT_FLOAT_EQ(t.g.real(t.shot + kShotHitsUsed), c.touches ? 1.0f : 0.0f) << c.what;
    EXPECT_EQ(t.may_hit_stage(), !c.touches) << c.what << ": the stage hit effect shown once";
    if (!c.touches) continue;
    EXPECT_NEAR(t.pos(t.shot, 0), c.x, 1e-5) << c.what;
    EXPECT_NEAR(t.pos(t.shot, 1), c.rests_at, 1e-5) << c.what << ": on the floor";
    EXPECT_NEAR(t.pos(t.shot, 2), 2.0f, 1e-5) << c.what;
    EXPECT_NEAR(t.g.real(t.w + kTaskMain + 48 + 4), c.rests_at, 1e-5) << c.what << ": the main matrix moved too";
    EXPECT_NEAR(std::fabs(t.g.real(t.w + kTaskContact + 12 + 4)), 1.0f, 1e-5) << c.what << ": the floor's normal";
  }
}

TEST(ShotStage, AShotSweptIntoTheWallMeshByTheFilterOfItsClass) {
  struct Case {
    const char* what;
    float x, from_x;  // where the sphere of radius 0.2 is and where it was this frame, along +X
    u32 wall_flags, class_flags;
    float second_delay;
    bool touches, effect;
  };
  const Case cases[] = {
      {"a sphere that crossed the wall this frame", 2.1f, 1.5f, 0, 0, -1.0f, true, true},
      {"a sphere that reached the wall", 1.9f, 1.8f, 0, 0, -1.0f, true, true},
      {"a sphere short of the wall", 1.7f, 1.6f, 0, 0, -1.0f, false, false},
      {"a window whose second delay still runs takes no swept test", 2.1f, 1.5f, 0, 0, 2.0f, false, false},
      {"a wall without effects is outside the usual filter", 2.1f, 1.5f, kNoEffect, 0, -1.0f, false, false},
      {"the other filter meets it, without an effect", 2.1f, 1.5f, kNoEffect, kOtherFilter, -1.0f, true, false}};
  for (const Case& c : cases) {
    MeshStage t(0, 1.0f, 1.0f, 0, kSweptTest | c.class_flags, c.x);
    t.stage.mark_wall(c.wall_flags);
    const float from[] = {c.from_x, 1.0f, 2.0f}, along[] = {1.0f, 0.0f, 0.0f};
    for (u32 i = 0; i < 3; ++i) {
      t.g.storef(t.shot + kFrameStart + 4 * i, from[i]);
      t.g.storef(t.shot + kShotDirection + 4 * i, along[i]);
    }
    t.g.storef(t.shot + kSecondDelay, c.second_delay);
    t.pass();
    EXPECT_EQ(t.event(), c.touches ? 0x20u : 0u) << c.what;
    EXPECT_FLOAT_EQ(t.g.real(t.shot + kShotHitsUsed), c.touches ? 1.0f : 0.0f) << c.what;
    EXPECT_EQ(t.may_hit_stage(), !c.effect) << c.what;
    if (!c.touches) continue;
    EXPECT_GE(t.pos(t.shot, 0), 1.8f - 1e-5f) << c.what << ": stopped at the wall";
    EXPECT_LE(t.pos(t.shot, 0), 2.0f + 1e-5f) << c.what;
    EXPECT_NEAR(t.pos(t.shot, 1), 1.0f, 1e-5) << c.what;
    EXPECT_NEAR(t.pos(t.shot, 2), 2.0f, 1e-5) << c.what;
    EXPECT_NEAR(std::fabs(t.g.real(t.w + kTaskContact + 12)), 1.0f, 1e-5) << c.what << ": the wall's normal";
  }
}

}  // namespace
}  // namespace battle_test
