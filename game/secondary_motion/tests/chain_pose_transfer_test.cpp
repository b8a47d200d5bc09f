// Poses read from a node's bone and written back, recompiled: through the node's rest frame
// (or none), mirrored frames, the scale that a write drops, the angle rounding, and nodes
// that cannot be read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chain_engine_fixture.h"
#include "chain_maths.h"
#include "chain_test_words.h"

namespace chain_test {
namespace {

// A second pose buffer away from kPose, so the engine's pose and the chains' pose of the same
// matrix can be held side by side.
constexpr u32 kOtherPose = GuestCall::kInput + 0x800;
constexpr u32 kNode = 4;
// Flag in the node's state that makes reads and writes go through its rest frame. With flags 0 the
// test expects the bone's matrix to be used alone.
constexpr u32 kRestOffset = 0x100;
// The values are passed to the guest as the call selector, so their order is part of the
// interface.
enum PoseCall : u32 { kRead, kWrite, kFromWorld };

// Angles are converted from degrees to 65536 units a turn and truncated: 30 degrees is 5461.33 and
// becomes 5461.
Mat4d frame(double angle_z, double angle_y) {
  return multiply(rotation(2, static_cast<int32_t>(angle_z * 65536 / 360)),
                  rotation(1, static_cast<int32_t>(angle_y * 65536 / 360)));
}

class ChainPoseTransferTest : public ::testing::Test {
 protected:
  ChainGuest guest;
  EngineFixture fx{guest};
  void SetUp() override { fx.setup(); }
  // Field offsets are asked from the guest, so the tests do not depend on a copy of the pose
  // layout.
  u32 field(PoseField f) { return guest.call(symbols::sym_chain_pose_offset, {f}); }
  u32 pose_call(PoseCall which, int32_t node, u32 pose = kPose) {
    // The signed node is passed as its 32-bit pattern, so -1 reaches the guest as 0xFFFFFFFF.
    return guest.call(symbols::sym_engine_pose_call, {which, pose, static_cast<u32>(node)});
  }
  void set_state(u32 node, u32 flags, const Mat4& rest, int order) {
    const u32 at = symbols::sym_engine_states + kNodeStateBytes * node;
    guest.set_word(at, flags);
    guest.put(at + 240, rest);
    guest.set_word(at + 224, static_cast<u32>(order));
  }
  std::array<float, 3> angles(u32 pose = kPose) { return guest.floats<3>(pose + field(kPoseAngles)); }
};

// Each frame is tried with all six rotation orders. The pose that is read is first checked against
// the chains' own function, then written back to a cleared bone, which must regain its matrix.
TEST_F(ChainPoseTransferTest, ReadThenWriteGivesTheBoneBackThroughEveryFrame) {
  const struct {
    const char* what;
    bool framed;
    Mat4d rest;
    std::array<bool, 3> flips_where_chains_do_not;  // axes below -0.9 but not below -0.95
  } frames[] = {
      {"no rest frame", false, identity(), {false, false, false}},
      {"a turned frame", true, frame(30, 20), {false, false, false}},
      {"mirrored at -1", true, frame(180, 0), {false, false, false}},
      {"mirrored at -0.92", true, frame(156.93, 0), {true, true, false}},
  };
  for (const auto& f : frames) {
    for (int order = 0; order < 6; ++order) {
      const std::string what = std::string(f.what) + ", order " + std::to_string(order);
      Mat4d rest = f.rest;
      // Values unlike the bone's own translation, so any use of them would show in the position
      // that is read.
      rest[12] = 5, rest[13] = 6, rest[14] = 7;  // the frame drops the rest translation
      set_state(kNode, f.framed ? kRestOffset : 0, to_float(rest), order);
      // Built as rotation times rest, so removing the rest frame leaves the plain rotation. The
      // translation is set afterwards because it is expected back exactly as stored.
      Mat4d local = multiply(rotations(order, {3641, -6371, 9102}), f.framed ? f.rest : identity());
      local[12] = 0.3, local[13] = -0.2, local[14] = 0.1;
      fx.set_local(kNode, to_float(local));
      ASSERT_EQ(pose_call(kRead, kNode), 1u) << what;
      EXPECT_EQ(guest.word(kPose + field(kPoseOrder)) & 0xFF, static_cast<u32>(order)) << what;
      EXPECT_EQ(guest.floats<3>(kPose + field(kPosePosition)), (std::array<float, 3>{0.3f, -0.2f, 0.1f})) << what;
      // Against the chains' own pose of the same matrix and frame (no translation).
      Mat4 frame_only = to_float(f.framed ? f.rest : identity());
      guest.put(ChainGuest::kArgA, to_float(local));
      guest.put(ChainGuest::kArgB, frame_only);
      // A null frame pointer is the chains' form of having no rest frame, matching flags 0 on the
      // engine side.
      guest.call(symbols::sym_JointPoseRelative, {kOtherPose, ChainGuest::kArgA, f.framed ? ChainGuest::kArgB : 0u,
                                                  static_cast<u32>(order)});
      const auto read = angles(), chains = angles(kOtherPose);
      for (int k = 0; k < 3; ++k) {
        // The two sides use different limits for a mirrored axis. At 156.93 degrees the x and y
        // axes are at -0.92, past -0.9 but not past -0.95, so only the engine's read flips them
        // and those two angles have the opposite sign. At -1 both flip and the angles agree.
        EXPECT_NEAR(read[k], f.flips_where_chains_do_not[k] ? -chains[k] : chains[k], 1e-4) << what << " axis " << k;
      }
      // Wiping the bone first makes sure that the matrix compared below comes from the write and
      // not from the original setup.
      fx.set_local(kNode, identity4());
      ASSERT_EQ(pose_call(kWrite, kNode), 1u) << what;
      const Mat4 back = fx.local(kNode);
      for (int e = 0; e < 16; ++e) EXPECT_NEAR(back[e], local[e], 2e-3) << what << " element " << e;
    }
  }
}

TEST_F(ChainPoseTransferTest, AWriteDropsScaleAndTruncatesAngles) {
  Mat4d scaled = rotations(0, {2000, 0, 0});
  // Only the three axis rows are doubled; elements 12 to 14 hold the translation.
  for (int i = 0; i < 12; ++i) scaled[i] *= 2;
  fx.set_local(kNode, to_float(scaled));
  ASSERT_EQ(pose_call(kRead, kNode), 1u);
  ASSERT_EQ(pose_call(kWrite, kNode), 1u);
  const Mat4d unit = rotations(0, {2000, 0, 0});
  const Mat4 back = fx.local(kNode);
  for (int e = 0; e < 12; ++e) EXPECT_NEAR(back[e], unit[e], 2e-3) << "element " << e;
  // 359.99 degrees is 65534 units, 359.987 is 65533 (not 65534: a different sine entry).
  for (const auto& [degrees, units] : {std::pair{359.99f, 65534}, std::pair{359.987f, 65533}}) {
    fx.set_floats(kPose + field(kPoseAngles), {degrees, 0, 0});
    guest.set_word(kPose + field(kPoseOrder), 0);
    ASSERT_EQ(pose_call(kWrite, kNode), 1u);
    const Mat4d expected = rotation(0, units);
    const Mat4 got = fx.local(kNode);
    // One unit changes a sine by up to about 1e-4, so a tolerance of 1e-6 tells neighbouring units
    // apart.
    for (int e = 0; e < 12; ++e) EXPECT_NEAR(got[e], expected[e], 1e-6) << degrees << " element " << e;
  }
}

TEST_F(ChainPoseTransferTest, NodesOutOfRangeOrWithoutBoneAreNotRead) {
  fx.setup(8);
  // -1 and 256 lie outside the node range on either side, while 9 stands for a node that has no
  // bone after setup(8).
  for (const int32_t node : {-1, 256, 9}) {
    // The fill pattern shows whether a rejected call wrote anything: all 64 words must survive the
    // three calls, besides each one returning 0.
    for (u32 w = 0; w < 64; ++w) guest.set_word(kPose + 4 * w, 0xA5A5A5A5u);
    for (const PoseCall call : {kRead, kWrite, kFromWorld}) {
      EXPECT_EQ(pose_call(call, node), 0u) << "node " << node << " call " << call;
    }
    for (u32 w = 0; w < 64; ++w) EXPECT_EQ(guest.word(kPose + 4 * w), 0xA5A5A5A5u) << "node " << node;
  }
  fx.set_local(5, translation(1, 2, 3));
  // The fixture is posed after the local matrix is set, since the read below is compared with the
  // node's world matrix.
  fx.pose();
  set_state(5, 0, identity4(), 4);
  ASSERT_EQ(pose_call(kFromWorld, 5), 1u);
  EXPECT_EQ(guest.floats<16>(kPose + field(kPoseWorld)), fx.world(5));
  EXPECT_EQ(guest.floats<3>(kPose + field(kPosePosition)), (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(guest.floats<3>(kPose + field(kPoseScale)), (std::array<float, 3>{1, 1, 1}));
  EXPECT_EQ(guest.word(kPose + field(kPoseOrder)) & 0xFF, 4u);
}

}  // namespace
}  // namespace chain_test
