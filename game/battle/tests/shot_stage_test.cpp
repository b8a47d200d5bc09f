// Shots against the flat arena plane: a falling shot low enough touches it, spends a hit,
// writes the ground event and bounces off with its contact factor; the rules that keep a shot
// from the test or from spending its hit.
#include <gtest/gtest.h>

#include <cmath>

#include "shot_field.h"

namespace battle_test {
namespace {

constexpr u32 kGroundTest = 0x4000000, kArenaFloor = 0x8000, kBouncesOff = 0x2000, kContactFactor = 1092;
constexpr u32 kStageTouched = 0x8000, kEnded = 0x80000000u;

struct Stage : ShotField {
  u32 shot, w;
  Stage(u32 behaviour, float height, float previous_height, u32 event) {
    const u32 lo = g.call(symbols::sym_StgGetArenaCorner, {0}), hi = g.call(symbols::sym_StgGetArenaCorner, {1});
    for (u32 i = 0; i < 3; ++i) g.storef(lo + 4 * i, -10.0f), g.storef(hi + 4 * i, 10.0f);
    g.store(kParams, kGroundTest | kArenaFloor | kBouncesOff);
    g.store(kParams + 8, kNoBoundsEnd | behaviour);
    life(100, 0);
    block(0, 0x4000, 0, 1.0f, 0, 1000);
    shot = make(0);
    w = task(shot);
    g.call(symbols::sym_shot_arm_sphere, {shot, bits(0.2f), 10});
    g.storef(shot + kShotHitLimit, 5.0f);
    g.storef(shot + kShotVertical, -0.4f);
    g.storef(shot + kContactFactor, 0.5f);
    const float r = std::sqrt(0.5f);
    const float place[] = {1.0f, height, 2.0f};
    for (u32 i = 0; i < 3; ++i) {
      g.storef(shot + kShotPosition + 4 * i, place[i]);
      g.storef(w + kTaskDrawn + 48 + 4 * i, place[i]);
      g.storef(w + kTaskMain + 48 + 4 * i, place[i]);
    }
    g.storef(shot + kShotPrevious, 1.0f);
    g.storef(shot + kShotPrevious + 4, previous_height);
    g.storef(shot + kShotPrevious + 8, 1.6f);
    g.storef(w + kTaskMain + 32 + 4, -r);
    g.storef(w + kTaskMain + 32 + 8, r);
    g.call(symbols::sym_ChrShotsFramePrepare, {a});
    g.store(shot + kShotState, g.load(shot + kShotState) | event);
  }
  void pass() { g.call(symbols::sym_ChrShotStagePass, {a}); }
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

}  // namespace
}  // namespace battle_test
