// The kinds' motion one update at a time against a double-precision model of the same rule:
// straight and ballistic flight, bounces landing on the arena floor, the travelling beam's
// growth and travel, homing inside its cone with the full turn when near; launch angles, the
// aiming fallback and random angles by seed; aiming at a target directly or along the aim
// anchor (the given target or the owner's), and the fallback launch without an aim anchor.
#include "shot_motion_model.h"

namespace battle_test {
namespace {

constexpr u32 kFactor = 1064, kMin = 1068, kMax = 1072, kChange = 1080, kReach = 1104, kBounceSpeed = 1116,
              kHeading = 288;

// Each round reads the guest's state, works out one update in doubles and compares, so rounding
// errors do not build up over the 40 updates.
TEST(ShotMotion, StraightAndBallisticFlightMatchTheModel) {
  Motion t;
  t.block(0, 0x3000, 80, 0.95f, 20, 1000);
  t.g.storef(ShotField::kBlock + kBlockWords, 0.15f);
  t.g.storef(ShotField::kBlock + kBlockWords + 4, -0.02f);
  const u32 shot = t.make(0), task = t.task(shot);
  for (int n = 1; n <= 40; ++n) {
    // Position and heading must be read before the update, because the model starts from them and
    // the shot's previous position is compared with this p.
    const V p = t.vec(task + kMainPos), z = t.vec(task + kMainZ);
    // The vertical speed takes its change before it is used, while the forward speed moves the
    // shot first and is scaled afterwards.
    const double speed = t.g.real(shot + kShotSpeed), vs = t.g.real(shot + kShotVertical) + t.g.real(shot + kChange);
    const V expected = {p.x + z.x * speed, p.y + z.y * speed + vs, p.z + z.z * speed};
    t.update(task);
    t.expect_near(t.vec(task + kMainPos), expected, "position", n);
    t.expect_near(t.vec(shot + kShotPosition), expected, "the shot's position", n);
    t.expect_near(t.vec(shot + kShotPrevious), p, "the previous position", n);
    // The limits are the block's 20 and 1000 in hundredths. A speed of 0.8 would reach the lower
    // one on the 28th factor of 0.95, as 0.8 * 0.95^28 is about 0.19.
    EXPECT_NEAR(t.g.real(shot + kShotSpeed), clampd(speed * 0.95, 0.2, 10.0), kTolerance) << n;
    EXPECT_NEAR(t.g.real(shot + kShotVertical), vs, kTolerance) << n;
  }
  EXPECT_FLOAT_EQ(t.g.real(shot + kShotSpeed), 0.2f) << "held at its minimum";
}

TEST(ShotMotion, TheTaskRunsTheUpdateTwiceAFrame) {
  Motion t;
  t.life(50, 0);
  const u32 shot = t.make(0), task = t.task(shot);
  // This frame brings no travel: the loop expects 2 after the next one, then 4 and 6.
  t.frame(task);
  for (int n = 1; n <= 3; ++n) {
    t.frame(task);
    EXPECT_NEAR(t.pos(shot, 2), 2.0 * n, kTolerance) << "speed 1 and factor 1 advance 2 a frame";
  }
}

// The model reads the bounce's count, reach and speed before each update and predicts the
// position, then checks how the landing rewrites them for the next bounce.
TEST(ShotMotion, BouncesLandOnTheArenaFloorAndShortenUntilTheyStop) {
  Motion t;
  t.g.store(ShotField::kParams, 0x10 | 0x100);
  // The bounce is 10 updates long with a reach of 3.0 and a speed of 0.2, both given in
  // hundredths. Each landing takes 3 updates off the length and multiplies the reach by 0.5.
  t.g.store(ShotField::kParams + 172, 10);
  t.g.store(ShotField::kParams + 180, 300);
  t.g.store(ShotField::kParams + 184, 20);
  t.g.store(ShotField::kParams + 192, 3);
  t.g.storef(ShotField::kParams + 196, 0.5f);
  const u32 shot = t.make(0), task = t.task(shot);
  const u32 lo = t.g.call(symbols::sym_StgGetArenaCorner, {0}), hi = t.g.call(symbols::sym_StgGetArenaCorner, {1});
  // The guest hands out the addresses of its two corners, so the arena is set in place to a box
  // from -10 to 10, wide enough for the bounces to stay over its floor.
  for (u32 i = 0; i < 3; ++i) t.g.storef(lo + 4 * i, -10.0f), t.g.storef(hi + 4 * i, 10.0f);
  const V low = t.vec(lo), high = t.vec(hi);
  int landings = 0;
  // The count turns to -1 when the bounces stop, which ends the loop; the limit of 60 only keeps a
  // shot that never stops from hanging the test.
  for (int n = 1; n <= 60 && t.g.sload(shot + kBounceCount) > 0; ++n) {
    const int frames = t.g.sload(shot + kBounceCount);
    const double reach = t.g.real(shot + kReach), bs = t.g.real(shot + kBounceSpeed),
                 gravity = t.g.real(shot + kBounceGravity);
    const V p = t.vec(task + kMainPos), h = t.vec(task + kHeading);
    // Dividing by the heading's horizontal length makes the step reach / frames at any pitch: 3.0
    // / 10 is 0.3 an update in the first bounce, then 1.5 / 7 in the second.
    const double along = std::sqrt(h.x * h.x + h.z * h.z), step = reach / frames / along;
    V expected = {p.x + h.x * step, p.y + bs, p.z + h.z * step};
    // A landing needs x and z inside the corners as well as a height at or under 0.01; beyond the
    // edge the shot would go on falling.
    const bool lands = expected.x >= low.x && expected.x <= high.x && expected.z >= low.z && expected.z <= high.z &&
                       (expected.y < 0.0 || expected.y <= 0.01);
    t.update(task);
    if (lands) {
      ++landings;
      // A landing puts the shot at 0.01 exactly, however far below the move would have taken it,
      // so the next bounce starts from a fixed height.
      expected.y = 0.01;
      // The length runs 10, 7, 4, 1. Four updates are the shortest bounce allowed, so the third
      // landing gives -1 and a reach of 0 instead of a bounce of 1.
      const int left = std::max(frames - 3, 0);
      EXPECT_EQ(t.g.sload(shot + kBounceCount), left >= 4 ? left : -1) << "update " << n;
      EXPECT_NEAR(t.g.real(shot + kReach), left >= 4 ? reach * 0.5 : 0.0, kTolerance) << n;
      if (left >= 4) {
        EXPECT_NEAR(t.g.real(shot + kBounceSpeed), 0.2, kTolerance) << "a new bounce";
      }
    } else {
      // Gravity is added after the move, as the expected height above used the speed from before
      // the update.
      EXPECT_NEAR(t.g.real(shot + kBounceSpeed), bs + gravity, kTolerance) << n;
    }
    t.expect_near(t.vec(task + kMainPos), expected, "bounce", n);
  }
  EXPECT_EQ(landings, 3) << "10, 7 and 4 updates long, then the bounces stop";
  // Both bounce bits set in the class word at the start must be gone, not just the count.
  EXPECT_EQ(t.g.load(shot + kShotClass) & 0x110, 0u);
}

TEST(ShotMotion, ATravellingBeamGrowsToItsLengthThenTravels) {
  Motion t;
  t.block(2, 0x4000, 50, 1.0f, 0, 1000);
  t.g.store(ShotField::kBlock + kBlockWords, 120);
  const u32 shot = t.make(2), task = t.task(shot);
  double length = 0.0, start = 0.0;
  for (int n = 1; n <= 8; ++n) {
    double end;
    if (length < 1.2) {
      // The end is taken before the length grows; swapping these two lines would put the model one
      // growth step ahead of the game.
      end = start + length;
      // The last step is cut from 0.5 to 0.2, so the length stops at 1.2 and does not overshoot to
      // 1.5.
      length = std::min(length + 0.5, 1.2);
    } else {
      start += 0.5;
      end = start + length;
    }
    t.update(task);
    EXPECT_NEAR(t.g.real(task + kTaskLength), length, kTolerance) << n;
    EXPECT_NEAR(t.g.real(task + kStartPoint + 8), start, kTolerance) << n;
    EXPECT_NEAR(t.pos(shot, 2), end, kTolerance) << n;
    EXPECT_NEAR(t.g.real(shot + kShotPrevious + 8), start, kTolerance) << "the previous position is the start";
  }
}

// Both shots start facing +Z. One update must either turn the shot the whole 45 degrees and clear
// the homing bit, or leave its direction and the bit as they were.
TEST(ShotMotion, AHomingShotTurnsInsideItsConeAndFullyWhenNear) {
  struct Case {
    const char* what;
    V target;
    int32_t cone;
    V direction;
    u32 homing_left;
  };
  const double r = std::sqrt(0.5);
  const Case cases[] = {{"near: a full turn, homing ends", {3, 0, 3}, 180, {r, 0, r}, 0},
                        {"behind, outside the cone", {0, 0, -3}, 30, {0, 0, 1}, 1}};
  for (const Case& c : cases) {
    Motion t;
    t.block(1, 0x4000, 10, 1.0f, 0, 1000);
    const u32 w = ShotField::kBlock + kBlockWords;
    t.g.storef(w + 8, 0.5f);
    t.g.store(w + 12, 1000);
    t.g.store(w + 16, static_cast<u32>(c.cone));
    t.g.store(w + 24, static_cast<u32>(-1));
    t.g.store(w + 32, static_cast<u32>(-1));
    const u32 shot = t.make(1), task = t.task(shot);
    // Every fifth word is the diagonal of a 4x4 matrix, so this is the identity; words 12 and 14
    // then take the target's x and z, and its height stays 0.
    for (u32 i = 0; i < 16; ++i) t.g.storef(ShotField::kMatrix + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
    t.g.storef(ShotField::kMatrix + 48, static_cast<float>(c.target.x));
    t.g.storef(ShotField::kMatrix + 56, static_cast<float>(c.target.z));
    // The task exists only once the shot is made, so the target is hung on it here, before its
    // first update.
    t.g.store(task + kTaskTargetMatrix, ShotField::kMatrix);
    t.update(task);
    const V z = t.vec(task + kMainZ);
    EXPECT_NEAR(z.x, c.direction.x, 1e-4) << c.what;
    EXPECT_NEAR(z.z, c.direction.z, 1e-4) << c.what;
    EXPECT_EQ(t.g.load(task + kTaskFlags) & 1u, c.homing_left) << c.what;
    // The shot moves 0.1 along the Z axis read after the update, so the turn comes before the
    // move: about (0.07, 0, 0.07) in the near case.
    t.expect_near(t.vec(shot + kShotPosition), {0.1 * z.x, 0.0, 0.1 * z.z}, c.what, 1);
  }
}

// The game's draw from a seed: the next seed's high half scaled into [a, b).
int32_t draw(u32& seed, int32_t a, int32_t b) {
  // The caller's seed is moved on, so successive calls follow the game's sequence; the unsigned
  // product is meant to wrap at 32 bits.
  seed = seed * 214013u + 2531011u;
  // Seed 1 becomes 2745024, whose high half is 41; over [0, 32768) that gives 41 * 32768 >> 16 =
  // 20. The widest range used, 61440, times 65535 still fits in 32 bits.
  return a + static_cast<int32_t>((((seed >> 16) & 0xFFFFu) * static_cast<u32>(b - a)) >> 16);
}

TEST(ShotLaunch, AnglesTheAimingFallbackAndRandomAngles) {
  struct Case {
    const char* what;
    u32 class_flags, mode;
    int32_t pitch, yaw, expect_pitch, expect_yaw;
  };
  const Case cases[] = {{"the block's angles", 0, 0, 0x2000, 0x1000, 0x2000, 0x1000},
                        {"aiming with no target falls back", 0, 0x4000, 0x2000, 0x1000, 0x4000, 0},
                        {"identity at launch keeps no angles", 0, 0x400, 0x2000, 0x1000, 0, 0}};
  for (const Case& c : cases) {
    Motion t;
    t.g.store(ShotField::kParams, c.class_flags);
    t.g.store(ShotField::kParams + 4, c.mode);
    t.block(0, c.pitch, 100, 1.0f, 0, 1000);
    t.g.store(ShotField::kBlock + kBlockAngles + 4, static_cast<u32>(c.yaw));
    const u32 task = t.task(t.make(0));
    EXPECT_EQ(t.g.sload(task + kTaskPitch), c.expect_pitch) << c.what;
    EXPECT_EQ(t.g.sload(task + kTaskYaw), c.expect_yaw) << c.what;
    // The last two cases keep different pitches, 0x4000 and 0, yet both must face +Z, so the
    // stored angles alone don't tell the direction.
    if (c.mode != 0) t.expect_near(t.vec(task + kMainZ), {0, 0, 1}, c.what, 0);
  }
  for (const u32 seed : {1u, 0x12345u, 0xFFFFFFFFu}) {
    for (const int32_t character : {0, 0x10}) {
      Motion t;
      t.g.store(ShotField::kParams, 0x1000);
      t.g.store(t.a + kCharacter, static_cast<u32>(character));
      // The game's seed has to be in place before the shot is made, because the launch draws from
      // it; s is the test's own copy and goes through the same steps.
      t.g.store(symbols::sym_GameMath + 16, seed);
      u32 s = seed;
      // Pitch is drawn before yaw, and the order matters as each draw moves the seed. Character
      // 0x10 raises the lowest pitch to 20480, which narrows the range to 12288.
      const int32_t b = draw(s, character != 0 ? 20480 : 0, 32768), c = draw(s, 0, 61440);
      const u32 task = t.task(t.make(0));
      EXPECT_EQ(t.g.sload(task + kTaskPitch), b) << seed << " " << character;
      EXPECT_EQ(t.g.sload(task + kTaskYaw), c) << seed << " " << character;
    }
  }
}

TEST(ShotLaunch, AimingAtATargetDirectlyAlongTheAimAnchorOrFallingBackWithoutOne) {
  constexpr u32 kAimGivenTarget = 0x40000, kAimOwnersTarget = 0x80000, kAlongAimAnchor = 0x10000, kModel = 88,
                kOwnersTarget = 11376;
  struct Case {
    const char* what;
    u32 class_flags;
    bool shot_model;
    V z;
  };
  const V subject = {3, 1, 4};
  // About 5.1, the square root of 26. Along the anchor's +X this distance gives the point (5.1, 1,
  // 0), with the 1 taken from the target's height.
  const double reach = length(subject);
  const Case cases[] = {
      {"at the target's node 4", kAimGivenTarget, false, unit(subject)},
      {"along the aim anchor's Z axis at the target's distance, at its height", kAimGivenTarget | kAlongAimAnchor,
       true, unit({reach, 1, 0})},
      {"no aim anchor: the launch of a failed aim", kAimGivenTarget | kAlongAimAnchor, false, {0, 0, 1}},
      {"at the owner's target's node 4, none given", kAimOwnersTarget, false, unit(subject)}};
  for (const Case& c : cases) {
    Motion t;
    t.g.call(symbols::sym_node_model, {t.d, 1});
    // Only node 4 of the target is moved, so the expected directions hold only if the aim reads
    // that node's position.
    t.put(t.g.call(symbols::sym_node_model_matrix, {t.d, 4}) + 48, subject);
    u32 model = 0;
    if (c.shot_model) {
      // The shot's own model; its node 0 (the aim node) looks along +X.
      t.g.call(symbols::sym_node_model, {t.a, 0});
      // The model is built through the owner and then taken off it, so the anchor reaches the aim
      // only as the model given to ShotCreate.
      model = t.g.load(t.a + kModel);
      t.g.store(t.a + kModel, 0);
      t.put(t.g.call(symbols::sym_ShotModelNode, {model, 0}), turned_about_y(0x4000, {0, 0, 0}));
    }
    t.g.store(ShotField::kParams, c.class_flags);
    const u32 shot = t.g.call(symbols::sym_ShotCreate, {t.a, 0, static_cast<u32>(-1), 0, model, ShotField::kParams});
    const bool owners = c.class_flags == kAimOwnersTarget;
    // In this case the setup gets 0 as its target, so the one stored in the owner is the only one
    // it can find.
    if (owners) t.g.store(t.a + kOwnersTarget, t.d);
    const u32 task =
        t.g.call(symbols::sym_ShotKindSetup, {t.a, owners ? 0 : t.d, shot, ShotField::kParams, ShotField::kBlock});
    ASSERT_NE(task, 0u) << c.what;
    t.expect_near(t.vec(task + kMainZ), c.z, c.what, 0);
    // Pitch and yaw are the same after a successful aim and a failed one; the aim shows in the
    // task's matrix and the shot's direction.
    EXPECT_EQ(t.g.sload(task + kTaskPitch), 0x4000) << c.what;
    EXPECT_EQ(t.g.sload(task + kTaskYaw), 0) << c.what;
    t.expect_near(t.vec(shot + kShotDirection), c.z, c.what, 0);
  }
}

}  // namespace
}  // namespace battle_test
