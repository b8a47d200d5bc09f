// The player craft: steering by the held buttons with diagonal scaling and clamps, the two
// weapons' patterns per level, damage with its cool-down and the destroyed event, and the
// tween and path motions against a float model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scn_guest.h"

namespace scn_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

// Byte offsets into the player record. The sizes fit together: sixteen waypoints of 12 bytes run
// from 72 to 264, where the index begins, and a 28-byte sphere runs from 384 to 412, where the two
// weapon levels begin.
constexpr u32 kPlayerFlags = 0, kPlayerPart = 4, kPrev = 20, kPlayerAngles = 44, kPlayerMotion = 56, kWaypoints = 72,
              kIndex = 264, kCount = 268, kCooldown = 380, kSphere = 384, kPlayerLevels = 412,
              kCounters = 420;
constexpr u32 kUp = 0x10010, kDown = 0x20040, kLeft = 0x40080, kRight = 0x80020, kFireButton = 0x2000;

// The members are built in the order they are declared, and each needs the one before: the part
// lives in the guest, the player on the part.
struct Player {
  ScnGuest g;
  u32 part = g.parts(1);
  u32 p = g.create_player(part);
};

TEST(ScnPlayerReset, LifeFlagsAndSphereOnThePart) {
  Player t;
  EXPECT_EQ(t.g.word(t.p + kPlayerPart), t.part);
  EXPECT_EQ(t.g.sword(t.p + kPlayerLife), 10000);
  EXPECT_EQ(t.g.word(t.p + kPlayerFlags), 0x10u) << "not hittable, not steerable";
  EXPECT_EQ(t.g.word(t.p + kSphere), 1u) << "a sphere";
  EXPECT_EQ(t.g.word(t.p + kSphere + 4), 3u);
  EXPECT_EQ(t.g.word(t.p + kSphere + 8), t.part + 704) << "on the part's matrix";
  EXPECT_FLOAT_EQ(t.g.real(t.p + kSphere + 16), 0.005f);
  EXPECT_FLOAT_EQ(t.g.real(t.p + kSphere + 24), 0.06f);

  // On a part scaled to 50% in y the point is divided by 0.5; a scale of 0 keeps it as given.
  struct Case {
    float scale_y, want_y;
  };
  // The reset runs again on the same player, and the second round expects 0.005, so the point has
  // to be worked out from its unscaled value and not from the 0.01 left by the round before.
  for (const Case c : {Case{50.0f, 0.01f}, Case{0.0f, 0.005f}}) {
    t.g.set_real(t.part + 320, c.scale_y);
    t.g.call(symbols::sym_ScnPlayerReset);
    EXPECT_FLOAT_EQ(t.g.real(t.p + kSphere + 16), c.want_y) << c.scale_y;
  }
}

TEST(ScnPlayerStep, HeldButtonsSteerWithDiagonalsAndClamps) {
  // About 0.0905 on each axis, which makes a diagonal step as long as a straight one, 0.128.
  constexpr float kD = 0.128f * 0.707107f;
  struct Case {
    std::string name;
    u32 held;
    Vec start;
    float dx, dy;
    u32 flags;
  };
  // The clamp rows give the distance left to the limit: from 3.55 a full step would reach 3.678,
  // so the craft moves only 0.05, and from -1.9 it would reach -2.028, so it moves -0.1. Flag 0x2
  // goes with up or right, 0x4 with down or left; opposite buttons give both and no movement.
  const std::vector<Case> cases = {
      {"up", kUp, {0, 0, 0}, 0, 0.128f, 0x2},
      {"down", kDown, {0, 0, 0}, 0, -0.128f, 0x4},
      {"left", kLeft, {0, 0, 0}, -0.128f, 0, 0x4},
      {"right", kRight, {0, 0, 0}, 0.128f, 0, 0x2},
      {"up and right", kUp | kRight, {0, 0, 0}, kD, kD, 0x2},
      {"down and left", kDown | kLeft, {0, 0, 0}, -kD, -kD, 0x4},
      {"up and down cancel", kUp | kDown, {0, 0, 0}, 0, 0, 0x6},
      {"the low bit of up alone", 0x10, {0, 0, 0}, 0, 0.128f, 0x2},
      {"clamped at x 3.6", kRight, {3.55f, 0, 0}, 0.05f, 0, 0x2},
      {"clamped at y -2", kDown, {0, -1.9f, 0}, 0, -0.1f, 0x4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player t;
    // Both direction flags start set, so a row that expects one of them also proves that the step
    // clears the other: up must turn 0x7 into 0x3.
    t.g.set(t.p + kPlayerFlags, 0x1 | 0x6);
    t.g.set_vec(t.p + kPlayerPos, c.start);
    t.g.hold(c.held);
    t.g.call(symbols::sym_ScnPlayerStep);
    const Vec at = t.g.vec(t.p + kPlayerPos);
    EXPECT_NEAR(at.x, c.start.x + c.dx, 1e-6);
    EXPECT_NEAR(at.y, c.start.y + c.dy, 1e-6);
    EXPECT_EQ(t.g.word(t.p + kPlayerFlags), 0x1 | c.flags);
  }
  // Not steerable: the buttons do nothing.
  Player t;
  t.g.hold(kUp);
  t.g.call(symbols::sym_ScnPlayerStep);
  EXPECT_EQ(t.g.real(t.p + kPlayerPos + 4), 0.0f);
}

struct Shot {
  u32 kind, variant;
  float x, y, dx, dy;
};

// Gathers the items in use in slot order, which is what lets the pattern test compare shots by
// index.
std::vector<Shot> shots(ScnGuest& g) {
  std::vector<Shot> out;
  for (u32 i = 0; i < 80; ++i) {
    const u32 it = g.item(i);
    if ((g.word(it) & 1) == 0) continue;
    EXPECT_EQ(g.word(it), 0x13u) << "player side, hits actors, active";
    out.push_back({g.word(it + 4), g.word(it + 8), g.real(it + 16), g.real(it + 20), g.real(it + 52), g.real(it + 56)});
  }
  return out;
}

TEST(ScnFire, PatternsAndFiringFramesByLevel) {
  // Directions are expected at unit length. For (0.85, 0.15) the length is sqrt(0.745), about
  // 0.863, which gives (0.985, 0.174).
  const float n1 = 1 / std::sqrt(0.85f * 0.85f + 0.15f * 0.15f), n2 = 1 / std::sqrt(0.7f * 0.7f + 0.3f * 0.3f),
              n3 = 1 / std::sqrt(0.3f * 0.3f + 0.7f * 0.7f);
  struct Case {
    std::string name;
    u32 main_level, sub_level;
    u32 frame;  // the first frame that fires
    std::vector<Shot> want;
  };
  // Positions are the craft at (1, 2) plus an offset. Level 0 adds (0.25, 0.055), with side shots
  // 0.25 above and below at 2.305 and 1.805. The main weapon at level 1 fans five shots out from
  // one point, (0.2, 0.05) from the craft.
  const std::vector<Case> cases = {
      {"level 0 and 0", 0, 0, 3,
       {{2, 0, 1.25f, 2.055f, 1, 0}, {2, 1, 1.25f, 2.305f, 1, 0}, {2, 1, 1.25f, 1.805f, 1, 0},
        {4, 0, 1.25f, 2.055f, 1, 0}}},
      {"level 1 and 1", 1, 1, 4,
       {{3, 0, 1.2f, 2.05f, 1, 0}, {3, 1, 1.2f, 2.05f, 0.85f * n1, 0.15f * n1},
        {3, 1, 1.2f, 2.05f, 0.85f * n1, -0.15f * n1}, {3, 2, 1.2f, 2.05f, 0.7f * n2, 0.3f * n2},
        {3, 2, 1.2f, 2.05f, 0.7f * n2, -0.3f * n2}, {5, 0, 1.25f, 2.055f, 0.3f * n3, 0.7f * n3},
        {5, 1, 1.25f, 2.055f, 0.3f * n3, -0.7f * n3}}},
      {"level 2 never fires", 2, 2, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player t;
    t.g.set(t.p + kPlayerFlags, 0x1);
    t.g.set_vec(t.p + kPlayerPos, {1.0f, 2.0f, 0.0f});
    t.g.set(t.p + kPlayerLevels, c.main_level);
    t.g.set(t.p + kPlayerLevels + 4, c.sub_level);
    t.g.hold(kFireButton);
    for (u32 frame = 1; frame <= 5; ++frame) {
      t.g.call(symbols::sym_ScnPlayerStep);
      const std::vector<Shot> got = shots(t.g);
      if (frame < c.frame || c.frame == 0) {
        EXPECT_TRUE(got.empty()) << frame;
        continue;
      }
      if (frame > c.frame) break;
      ASSERT_EQ(got.size(), c.want.size());
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, c.want[i].kind) << i;
        EXPECT_EQ(got[i].variant, c.want[i].variant) << i;
        EXPECT_NEAR(got[i].x, c.want[i].x, 1e-6) << i;
        EXPECT_NEAR(got[i].y, c.want[i].y, 1e-6) << i;
        EXPECT_NEAR(got[i].dx, c.want[i].dx, 1e-6) << i;
        EXPECT_NEAR(got[i].dy, c.want[i].dy, 1e-6) << i;
      }
      EXPECT_EQ(t.g.word(t.p + kCounters), 0u);
      EXPECT_EQ(t.g.pending_sounds(), (std::vector<int32_t>{5377, 5378}));
      EXPECT_EQ(t.g.events().size(), c.want.size()) << "an item event for each shot";
    }
  }
}

TEST(ScnFireSub, HoldsWhileThreeOfItsShotsAreAlive) {
  Player t;
  t.g.set(t.p + kPlayerFlags, 0x1);
  t.g.hold(kFireButton);
  for (int frame = 0; frame < 12; ++frame) t.g.call(symbols::sym_ScnPlayerStep);
  u32 subs = 0;
  for (const Shot& s : shots(t.g)) subs += s.kind == 4;
  EXPECT_EQ(subs, 3u) << "frames 3, 6 and 9 fired; 12 found three alive";
  // The count restarts with the shot at frame 9, and frames 10 to 12 bring it back to 3; a shot
  // that is held back does not reset it.
  EXPECT_EQ(t.g.word(t.p + kCounters + 4), 3u) << "the counter went on counting";
}

TEST(ScnPlayerDamage, CooldownLifeAndTheDestroyedEvent) {
  Player t;
  t.g.set(t.p + kPlayerFlags, 0x1);
  t.g.call(symbols::sym_ScnPlayerDamage, {0, 0});
  EXPECT_EQ(t.g.sword(t.p + kPlayerLife), 10000) << "an amount below 1 does nothing";
  t.g.call(symbols::sym_ScnPlayerDamage, {300, 0});
  t.g.call(symbols::sym_ScnPlayerDamage, {300, 0});
  EXPECT_EQ(t.g.sword(t.p + kPlayerLife), 9700) << "twice within the cool-down: once";
  EXPECT_EQ(t.g.word(t.p + kPlayerFlags), 0x41u);
  EXPECT_EQ(t.g.sword(t.p + kCooldown), 5);
  // Four steps take the cool-down from 5 to 1, which still blocks a hit; the fifth brings it to 0
  // and the next hit lands.
  for (int i = 0; i < 4; ++i) t.g.call(symbols::sym_ScnPlayerStep);
  t.g.call(symbols::sym_ScnPlayerDamage, {300, 0});
  EXPECT_EQ(t.g.sword(t.p + kPlayerLife), 9700) << "one frame of cool-down is left";
  t.g.call(symbols::sym_ScnPlayerStep);
  t.g.call(symbols::sym_ScnPlayerDamage, {20000, 0});
  EXPECT_EQ(t.g.sword(t.p + kPlayerLife), 0);
  EXPECT_EQ(t.g.word(t.p + kPlayerFlags), (0x41u | 0x8 | 0x20) & ~0x1u);
  EXPECT_EQ(t.g.events(), (std::vector<Event>{{5, t.p}}));
  EXPECT_EQ(t.g.pending_sounds(), (std::vector<int32_t>{5385}));
  // Five steps let a full cool-down run out, so the refused hit can only be put down to the
  // destroyed state.
  for (int i = 0; i < 5; ++i) t.g.call(symbols::sym_ScnPlayerStep);
  t.g.call(symbols::sym_ScnPlayerDamage, {1, 0});
  EXPECT_EQ(t.g.events().size(), 1u) << "a destroyed craft takes nothing more";
}

// The three-point curve of a path, as the scene defines it, in floats.
Vec curve(const Vec& a, const Vec& b, const Vec& c, float t) {
  // The weights add up to 1 for every t. At t = 0 they are 0.5, 0.5 and 0, the midpoint of a and
  // b; at t = 1 they are 0, 0.5 and 0.5, the midpoint of b and c. One segment therefore ends where
  // the next begins.
  const float w0 = 0.5f * (1 - t) * (1 - t), w1 = 0.5f + t * (1 - t), w2 = 0.5f * t * t;
  return {w0 * a.x + w1 * b.x + w2 * c.x, w0 * a.y + w1 * b.y + w2 * c.y, w0 * a.z + w1 * b.z + w2 * c.z};
}

TEST(ScnPlayerStep, PathFollowsTheCurveThroughItsWaypointsAndEnds) {
  Player t;
  const std::vector<Vec> points = {{0, 0, 0}, {1, 2, 0}, {3, -1, 1}, {-2, 0.5f, 2}};
  t.g.op(kPlayerPath, {bits(0.3f)});
  constexpr u32 kPoint = ui2d_test::Ui2dGuest::kArgs + 0x100;
  for (const Vec& p : points) {
    t.g.set_vec(kPoint, p);
    t.g.call(symbols::sym_ScnPlayerAddWaypoint, {kPoint});
  }
  float progress = 0;
  int32_t index = 0;
  const auto n = static_cast<int32_t>(points.size());
  for (int frame = 0; frame < 40 && index < n; ++frame) {
    // At either end the waypoint itself stands in for the missing neighbour, so the path starts
    // exactly on the first point and runs up to the last one.
    const Vec& a = points[index == 0 ? 0 : index - 1];
    const Vec& b = points[index];
    const Vec& c = points[index == 0 ? 1 : (index == n - 1 ? index : index + 1)];
    const Vec want = curve(a, b, c, progress);
    // The wanted position is taken before progress moves on, so the first frame sits at t = 0.
    // What goes past 1 carries over: 0.9 + 0.3 becomes 0.2 in the next segment. Four segments at
    // 0.3 a frame take 14 of the 40 frames.
    progress += 0.3f;
    if (progress > 1) progress -= 1, ++index;
    t.g.call(symbols::sym_ScnPlayerStep);
    const Vec got = t.g.vec(t.p + kPlayerPos);
    ASSERT_NEAR(got.x, want.x, 1e-5) << frame;
    ASSERT_NEAR(got.y, want.y, 1e-5) << frame;
    ASSERT_NEAR(got.z, want.z, 1e-5) << frame;
    EXPECT_EQ(t.g.sword(t.p + kIndex), index);
    EXPECT_EQ(t.g.sword(t.p + kPlayerMotion), index < n ? 2 : 0) << frame;
  }
  EXPECT_EQ(t.g.sword(t.p + kPlayerMotion), 0) << "ended after the last waypoint";
}

TEST(ScnPlayerStep, PathsWithFewOrTooManyWaypointsStayStill) {
  struct Case {
    int32_t count, index;
  };
  // Each row breaks one bound: too few waypoints, more than the sixteen that fit, an index past
  // the end or below 0, a negative count.
  for (const Case c : {Case{2, 0}, Case{17, 0}, Case{4, 16}, Case{4, -1}, Case{-3, 0}}) {
    Player t;
    t.g.op(kPlayerPath, {bits(0.5f)});
    // Every waypoint has an x of at least 1, so following the curve from any of them would move
    // the craft off 0.
    for (u32 i = 0; i < 16; ++i) t.g.set_vec(t.p + kWaypoints + 12 * i, {1.0f + i, 1, 1});
    t.g.set(t.p + kCount, static_cast<u32>(c.count));
    t.g.set(t.p + kIndex, static_cast<u32>(c.index));
    t.g.call(symbols::sym_ScnPlayerStep);
    EXPECT_EQ(t.g.real(t.p + kPlayerPos), 0.0f) << c.count << " " << c.index;
    EXPECT_EQ(t.g.sword(t.p + kPlayerMotion), 2);
  }
}

TEST(ScnPlayerStep, TweenReachesItsEndAfterItsFramesAndKeepsThePrevious) {
  Player t;
  // From (0, 0, 0) to (2, 4, -2) over 4 frames with ease 9, limited to 2.
  t.g.op(kPlayerTween, {0, 0, 0, bits(2.0f), bits(4.0f), bits(-2.0f), 4, 9});
  EXPECT_EQ(t.g.word(t.p + 272), 2u) << "ease limited to frames / 2";
  Vec before = {0, 0, 0};
  for (int frame = 1; frame <= 4; ++frame) {
    t.g.call(symbols::sym_ScnPlayerStep);
    const Vec prev = t.g.vec(t.p + kPrev);
    EXPECT_EQ(prev.x, before.x) << frame;
    before = t.g.vec(t.p + kPlayerPos);
  }
  EXPECT_FLOAT_EQ(before.x, 2.0f);
  EXPECT_FLOAT_EQ(before.y, 4.0f);
  EXPECT_EQ(t.g.sword(t.p + kPlayerMotion), 0);
  // A spin over 3 frames adds its rates and ends.
  t.g.op(kPlayerSpin, {bits(1.0f), bits(2.0f), bits(-3.0f), 3});
  // Two steps more than the spin has frames: three add up to -9, five would give -15.
  for (int i = 0; i < 5; ++i) t.g.call(symbols::sym_ScnPlayerStep);
  EXPECT_FLOAT_EQ(t.g.real(t.p + kPlayerAngles + 8), -9.0f);
  EXPECT_EQ(t.g.sword(t.p + 296), 0);
}

}  // namespace
}  // namespace scn_test
