// Shots that keep to an anchor, one update at a time against the double model: an anchored
// beam following its anchor and aim anchor (or staying), spinning and growing, and its refresh;
// an attached shot in its three modes; a flying shot whose start matrix follows its anchor.
#include "shot_motion_model.h"

namespace battle_test {
namespace {

constexpr u32 kTaskAnchor = 244, kTaskAimAnchor = 260, kTaskLaunch = 264, kSpin = 1076, kSpinRate = 1080;
// The two matrices lie behind the one at kMatrix, 64 bytes each, so all three can be in use at
// once, as in the attached shot's test.
constexpr u32 kAnchor = ShotField::kMatrix + 0x40, kAimAnchor = ShotField::kMatrix + 0x80;
// The two bits go into different parameter words: kBeamStays into the one at +8,
// kStartFollowsAnchor into the one at +4.
constexpr u32 kBeamStays = 0x10000000, kStartFollowsAnchor = 0x20000;
constexpr int32_t kPitch = 0x4000, kYaw = 0x2000;
const V kOffset = {0.5, 0.0, 0.2};

// The anchor of update n: turned about Y and moved along x.
M anchor_at(int n) { return turned_about_y(0x1000 * n, {0.1 * n, 0.2, -0.3}); }
// The position of 5, 5, 5 is there to be ignored. An aim anchor gives only a direction, and any
// leak of its position would throw the axis far off.
const M kAim = turned_about_y(0x4000, {5, 5, 5});

// launch() fills in `shot` and `w`, so nothing may read them before it. Parameter words that
// affect the launch have to be stored earlier still.
struct Anchored : Motion {
  u32 shot = 0, w = 0;
  // A shot of the kind launched at pitch 0x4000 and yaw 0x2000 from the offset, then given
  // the anchor and aim anchor; `speed` is the attach mode for kind 5.
  void launch(u32 kind, int32_t speed) {
    block(kind, kPitch, speed, 1.0f, 0, 1000);
    g.store(kBlock + kBlockAngles + 4, kYaw);
    g.store(kBlock + 8, 50);
    g.store(kBlock + 16, 20);
    // The block must be complete before this call, and the anchors come only after it. The shot is
    // thus launched free, at the plain offset and direction, and first meets its anchors in an
    // update.
    shot = make(kind);
    w = task(shot);
    put(kAnchor, anchor_at(0));
    put(kAimAnchor, kAim);
    g.store(w + kTaskAnchor, kAnchor);
    g.store(w + kTaskAimAnchor, kAimAnchor);
  }
  // Only the aim anchor's rotation is used, and the result is brought back to unit length for
  // comparison with a matrix axis.
  V aimed() { return unit(kAim.rotate(launch_direction(kPitch, kYaw))); }
};

TEST(ShotAnchor, AnAnchoredBeamFollowsItsAnchorSpinsGrowsAndRefreshes) {
  for (const u32 behaviour : {0u, kBeamStays}) {
    Anchored t;
    t.g.store(ShotField::kParams + 8, kNoBoundsEnd | behaviour);
    t.launch(3, 25);
    t.g.storef(t.shot + kSpinRate, 0.3f);
    EXPECT_EQ(t.g.sload(t.w + kTaskPitch), kPitch);
    EXPECT_EQ(t.g.sload(t.w + kTaskYaw), kYaw);
    const bool follows = behaviour == 0;
    // These are read before the first update and serve as the expected values when the beam stays,
    // where moving the anchor must have no effect.
    const V start0 = t.vec(t.w + kStartPoint), z0 = t.vec(t.w + kMainZ);
    t.expect_near(start0, kOffset, "placed without an anchor", 0);
    t.expect_near(z0, unit(launch_direction(kPitch, kYaw)), "launched without an aim anchor", 0);
    double length = 0.0;
    // `length` is captured by reference, so the check uses its value at the time of the call. It
    // must therefore run before the growth is added below.
    const auto expect_beam = [&](int n, double spin) {
      const V start = follows ? anchor_at(n).transform(kOffset) : start0, z = follows ? t.aimed() : z0;
      const V end = start + z * length;  // at the length before this update's growth
      t.expect_near(t.vec(t.w + kStartPoint), start, follows ? "the start on the anchor" : "the start stays", n);
      t.expect_near(t.vec(t.w + kTaskStart + 48), start, "the start matrix's position", n);
      t.expect_near(t.vec(t.w + kMainZ), z, "the beam's axis", n);
      t.expect_near(t.vec(t.w + kMainPos), end, "the end", n);
      t.expect_near(t.vec(t.shot + kShotPosition), end, "the shot at the end", n);
      EXPECT_NEAR(t.g.real(t.shot + kSpin), spin, kTolerance) << n;
    };
    for (int n = 1; n <= 6; ++n) {
      t.put(kAnchor, anchor_at(n));
      // The shot's position is read before the update, since the update moves it into
      // kShotPrevious.
      const V end_before = t.vec(t.shot + kShotPosition);
      t.update(t.w);
      expect_beam(n, 0.3 * n);
      t.expect_near(t.vec(t.shot + kShotPrevious), end_before, "the previous end", n);
      // A speed of 25 grows the beam by 0.25. The first update still finds the end on the start
      // point, the second finds it at 0.25, and after six the length is 1.5.
      length += 0.25;
      EXPECT_NEAR(t.g.real(t.w + kTaskLength), length, kTolerance) << "grows without limit, update " << n;
    }
    t.put(kAnchor, anchor_at(7));
    t.g.call(symbols::sym_ShotBeamRefresh, {t.w});
    // The refresh follows the anchor to its seventh place with the spin still at 1.8. The end now
    // lies at the full 1.5, because the last growth had not been shown before.
    expect_beam(7, 0.3 * 6);  // no growth and no spin
    EXPECT_NEAR(t.g.real(t.w + kTaskLength), length, kTolerance);
    t.expect_near(t.vec(t.w + kTaskDrawn + 48), t.vec(t.w + kMainPos), "drawn where the main matrix is", 7);
  }
}

TEST(ShotAnchor, AnAttachedShotByItsMode) {
  const V owner_node = {1.0, 1.5, -2.0}, target = {4.0, 1.5, 2.0};
  for (const int32_t mode : {0, 1, 2}) {
    Anchored t;
    t.g.call(symbols::sym_node_model, {t.a, 0});
    t.launch(5, mode);
    const u32 node4 = t.g.call(symbols::sym_node_model_matrix, {t.a, 4});
    // Without this check a missing node would send the write below to address 48.
    ASSERT_NE(node4, 0u);
    t.put(node4 + 48, owner_node);
    t.put(ShotField::kMatrix, M{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, target});
    t.g.store(t.w + kTaskTargetMatrix, ShotField::kMatrix);
    t.expect_near(t.vec(t.w + kTaskLaunch), launch_direction(kPitch, kYaw), "the launch direction kept", 0);
    const V at_start = t.vec(t.shot + kShotPosition);
    for (int n = 1; n <= 3; ++n) {
      t.put(kAnchor, anchor_at(n));
      // The axes are read before the update because mode 1 combines a new X axis with the old Y
      // and Z.
      const V z_before = t.vec(t.w + kMainZ), y_before = t.vec(t.w + kMainX + 16);
      V x = t.vec(t.w + kMainX), z = z_before, p;  // mode 0 builds its X axis from Z
      if (mode == 1) {
        // The X axis points from the owner's node to the target: (3, 0, 4) over 5, or (0.6, 0,
        // 0.8). The offset is then laid along the three axes starting from the node, and the
        // anchor plays no part.
        x = unit(target - owner_node);
        p = x * kOffset.x + y_before * kOffset.y + z_before * kOffset.z + owner_node;
      } else {
        p = anchor_at(n).transform(kOffset);
        // Modes 0 and 2 both sit on the anchor. Only mode 0 turns its Z axis with the aim anchor;
        // mode 2 keeps the axes it had.
        if (mode == 0) z = unit(kAim.rotate(t.vec(t.w + kTaskLaunch)));
      }
      t.update(t.w);
      const std::string what = "mode " + std::to_string(mode);
      t.expect_near(t.vec(t.w + kMainPos), p, what.c_str(), n);
      if (mode != 0) t.expect_near(t.vec(t.w + kMainX), x, (what + ": X axis").c_str(), n);
      t.expect_near(t.vec(t.w + kMainZ), z, (what + ": Z axis").c_str(), n);
      t.expect_near(t.vec(t.w + kTaskDrawn + 48), p, (what + ": drawn").c_str(), n);
      // Unlike a beam, whose position moves with its end, an attached shot moves only its main and
      // drawn matrices.
      t.expect_near(t.vec(t.shot + kShotPosition), at_start, (what + ": the shot's position stays").c_str(), n);
    }
  }
}

TEST(ShotAnchor, AFlyingShotsStartMatrixFollowsItsAnchorWithTheModeBit) {
  for (const u32 mode : {0u, kStartFollowsAnchor}) {
    Anchored t;
    t.g.store(ShotField::kParams + 4, mode);
    t.launch(0, 10);
    const V start0 = t.vec(t.w + kTaskStart + 48), start_z0 = t.vec(t.w + kTaskStart + 32);
    for (int n = 1; n <= 3; ++n) {
      t.put(kAnchor, anchor_at(n));
      // The flight is predicted from the main matrix before the update, 0.1 along its Z axis for a
      // speed of 10. Neither the anchor nor the mode bit enters into it, which shows that only the
      // start matrix follows.
      const V p = t.vec(t.w + kMainPos) + t.vec(t.w + kMainZ) * 0.1;
      t.update(t.w);
      const bool follows = mode != 0;
      t.expect_near(t.vec(t.w + kTaskStart + 48), follows ? anchor_at(n).transform(kOffset) : start0,
                    follows ? "the start matrix on the anchor" : "the start matrix stays", n);
      t.expect_near(t.vec(t.w + kTaskStart + 32), follows ? t.aimed() : start_z0, "the start matrix's Z axis", n);
      t.expect_near(t.vec(t.shot + kShotPosition), p, "the flight goes on", n);
    }
  }
}

}  // namespace
}  // namespace battle_test
