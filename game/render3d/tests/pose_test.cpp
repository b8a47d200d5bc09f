// Node poses against a double-precision model of the placement kinds, the angle and matrix
// modes, the placement root and the placement operations; held and disabled nodes; what
// the draws leave out, the depth locks of tagged parts and the matrix the billboards face.
#include <gtest/gtest.h>

#include <cmath>

#include "instance_guest.h"
#include "instance_models.h"

namespace {

using namespace instance_test;

// Byte offsets from the instance of two 4 x 4 float matrices, 64 bytes each, so the orientation
// starts where the placement ends.
constexpr u32 kPlacement = 96 + 128, kOrientation = 96 + 192;
// Byte offsets within one node's state. The scale pointer and the local matrix are held as
// addresses, with 0 for no scale.
constexpr u32 kNodeFlags = 0, kScalePointer = 16, kDirection = 80, kLocal = 232;
constexpr u32 kPoseOut = InstanceGuest::kData;

// The game's sine table at a 16-bit angle made from degrees as the game makes it.
int32_t units(float degrees) { return static_cast<int32_t>(degrees * 182.04444f); }
// Rounds the angle to the nearest of 16384 table steps before taking the sine; the last mask wraps
// 0xFFFF round to step 0. 90 degrees truncates to 16383 units, and (16383 + 2) >> 2 is step 4096,
// exactly a quarter turn.
double tsin(int32_t a) { return std::sin((((a & 0xFFFF) + 2) >> 2 & 0x3FFF) * 2 * M_PI / 16384); }
// The cosine is the sine 4096 steps further on, wrapped after the addition.
double tcos(int32_t a) { return std::sin((((((a & 0xFFFF) + 2) >> 2) + 4096) & 0x3FFF) * 2 * M_PI / 16384); }

// The two axes that follow `axis` in cyclic order span the plane of the turn: for axis 1 they are
// 2 and 0, so the positive sine lands in m[8] and the negative one in m[2].
M rotation(int axis, int32_t angle) {
  M m = identity();
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  m[4 * a + a] = tcos(angle), m[4 * a + b] = tsin(angle), m[4 * b + a] = -tsin(angle), m[4 * b + b] = tcos(angle);
  return m;
}

// Divides by the length in place, so the vector must not be zero.
void unit3(double* v) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int i = 0; i < 3; ++i) v[i] /= l;
}

// Row y keeps its direction; z is rebuilt as x cross y and x as y cross z, so an error between x
// and y is taken out of x. The translation in elements 12 to 14 passes through untouched.
M orthonormal(M m) {
  double x[3] = {m[0], m[1], m[2]}, y[3] = {m[4], m[5], m[6]};
  double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
  double x2[3] = {y[1] * z[2] - y[2] * z[1], y[2] * z[0] - y[0] * z[2], y[0] * z[1] - y[1] * z[0]};
  unit3(x2), unit3(y), unit3(z);
  for (int i = 0; i < 3; ++i) m[i] = x2[i], m[4 + i] = y[i], m[8 + i] = z[i];
  m[3] = m[7] = m[11] = 0;
  return m;
}

// Each turn multiplies from the right and is made orthonormal again at once, so a chain of turns
// repeats that step after every one of them.
M turned(const M& m, int axis, float degrees) { return orthonormal(mul(m, rotation(axis, units(degrees)))); }

// The low flag bits choose how the matrix is made: 0x4 is the angle mode, 0x38 holds the placement
// kind. The direction's fourth number is the roll in degrees.
struct Pose {
  u32 flags;
  std::array<float, 3> position{}, angles{};
  // The default holds only when the initializer leaves this member out. An explicit {} gives four
  // zeros, which the angle mode cases can use because that branch does not use the direction.
  std::array<float, 4> direction{1, 0, 0, 0};
  std::optional<std::array<float, 3>> scale;
};

// The node matrix of a pose by the Parts' placement kinds and angle mode.
M model_matrix(const Pose& p) {
  M m = identity();
  const double s[3] = {p.scale ? (*p.scale)[0] : 1.0, p.scale ? (*p.scale)[1] : 1.0, p.scale ? (*p.scale)[2] : 1.0};
  const float roll = p.direction[3];
  // The angle mode is tested first and wins over any kind bits. Its product is z, then y, then x,
  // and the scale multiplies the finished rows.
  if ((p.flags & 0x4) != 0) {
    m = mul(mul(mul(m, rotation(2, units(p.angles[2]))), rotation(1, units(p.angles[1]))), rotation(0, units(p.angles[0])));
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m[4 * r + c] *= s[r];
    }
  } else if ((p.flags & 0x38) == 0x20) {
    // The kinds 0x20, 0x10 and 8 turn about a single axis by the roll and leave the scale out,
    // even if the pose has one.
    m = turned(m, 2, roll);
  } else if ((p.flags & 0x38) == 0x10) {
    m = turned(m, 1, roll);
  } else if ((p.flags & 0x38) != 0) {
    m = turned(m, 0, roll);
    // Above 1.1 the first number adds two more turns, in this order. With {2, 10, 20, 25} the node
    // turns 25 degrees about x, 20 about y and 10 about z; with 1 in front only the 25 about x
    // remain.
    if (p.direction[0] > 1.1f) m = turned(turned(m, 1, p.direction[2]), 2, p.direction[1]);
  } else {
    double d[3] = {p.direction[0], p.direction[1], p.direction[2]};
    unit3(d);
    // For a unit vector this is 1 - d[0] * d[0], which is zero only along the x axis. That case
    // needs its own branch, since k below would divide by zero.
    const double f = d[1] * d[1] + d[2] * d[2];
    m[0] = d[0], m[1] = d[1], m[2] = d[2];
    if (f == 0) {
      // {3, 0, 0, 45} becomes (1, 0, 0) and lands here: the roll is written straight into the y
      // and z rows.
      const int32_t a = units(roll);
      m[4] = 0, m[5] = tcos(a), m[6] = tsin(a), m[8] = 0, m[9] = -tsin(a), m[10] = tcos(a);
    } else {
      // Equal to 1 / (1 + d[0]). The rows below are the shortest turn that carries the x axis onto
      // d. For (1, 2, 3), d[0] is 0.267, f is 0.929 and k is 0.789.
      const double k = (1 - d[0]) / f;
      m[4] = -d[1], m[5] = d[0] + d[2] * d[2] * k, m[6] = -d[1] * d[2] * k;
      m[8] = -d[2], m[9] = -d[1] * d[2] * k, m[10] = d[0] + d[1] * d[1] * k;
      // The roll multiplies from the left here, unlike in turned(), so that it turns about the
      // node's own x axis before the aim and row 0 stays on the direction.
      if (roll != 0) m = mul(rotation(0, units(roll)), m);
    }
    if (p.scale) {
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m[4 * r + c] *= s[r];
      }
    }
  }
  // Written after the scale, so the position is never scaled.
  m[12] = p.position[0], m[13] = p.position[1], m[14] = p.position[2], m[15] = 1;
  return m;
}

// Gives each test a fresh guest with one instance of a three-bone model. Tests write node states
// straight into guest memory, call the game's update functions and read the matrices back.
class PoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g.reset({{"p.gmo", named_model({"Y", "b_1", "b_2"}, {"a", "b", "c"})}});
    g.call(symbols::sym_MdlSystemInit, {});
    instance = g.call(symbols::sym_MdlCreate, {g.string("p"), 0, 1});
    // A fatal failure in SetUp keeps the test body from running on a null instance.
    ASSERT_NE(instance, 0u);
  }
  u32 state(u32 bone) { return g.word(instance + kNodeStates) + bone * kNodeBytes; }
  void write(u32 bone, const Pose& p) {
    const u32 s = state(bone);
    // Of the old flags only 0x140 survives. Everything else comes from the pose, so a hold or mode
    // bit from an earlier write is dropped. The poses carry 0xE00 themselves to mark the node as
    // changed.
    g.set_word(s + kNodeFlags, (g.word(s + kNodeFlags) & 0x140u) | p.flags);
    g.put_floats(s + kNodePosition, {p.position[0], p.position[1], p.position[2], 0});
    g.put_floats(s + kNodeAngles, {p.angles[0], p.angles[1], p.angles[2], 0});
    g.put_floats(s + kDirection, {p.direction[0], p.direction[1], p.direction[2], p.direction[3]});
    if (p.scale) {
      g.put_floats(s + kNodeScale, {(*p.scale)[0], (*p.scale)[1], (*p.scale)[2], 0});
      // The pointer aims at the scale inside the same state; a pose without a scale must clear it,
      // or the one from the previous write would still apply.
      g.set_word(s + kScalePointer, s + kNodeScale);
    } else {
      g.set_word(s + kScalePointer, 0);
    }
  }
  M read(u32 address) {
    M out;
    const auto f = g.floats(address, 16);
    for (int i = 0; i < 16; ++i) out[i] = f[i];
    return out;
  }
  // Follows the address stored in the state, whereas the rest matrix lies in the state itself.
  M local(u32 bone) { return read(g.word(state(bone) + kLocal)); }
  M rest(u32 bone) { return read(state(bone) + kNodeRest); }
  void expect_near(const M& got, const M& want, const std::string& what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << what << " [" << i << "]";
  }
  InstanceGuest g;
  u32 instance = 0;
};

TEST_F(PoseTest, EachKindAndTheAngleModeFollowTheModel) {
  const struct {
    const char* what;
    Pose pose;
  } cases[] = {
      {"direction with roll and scale", {0xE00, {0.5f, 1, 2}, {}, {1, 2, 3, 30}, std::array<float, 3>{2, 1, 0.5f}}},
      {"direction along x with roll", {0xE00, {0, 0, 1}, {}, {3, 0, 0, 45}, {}}},
      {"direction without roll", {0xE00, {}, {}, {-1, 0.5f, 0.25f, 0}, {}}},
      {"kind 0x20", {0xE20, {1, 2, 3}, {}, {1, 0, 0, 30}, {}}},
      {"kind 0x10", {0xE10, {}, {}, {1, 0, 0, -60}, {}}},
      {"kind 8 at x 1.0", {0xE08, {}, {}, {1.0f, 10, 20, 25}, {}}},
      {"kind 8 at x 2.0", {0xE08, {}, {}, {2.0f, 10, 20, 25}, {}}},
      {"angle mode", {0xE04, {0.25f, 0, 0}, {10, 20, 30}, {}, std::array<float, 3>{1.5f, 2, 1}}},
      {"angle mode without a scale", {0xE04, {}, {-40, 5, 170}, {}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases reuse node 1, which works because write() replaces every field a pose can set.
    write(1, c.pose);
    g.call(symbols::sym_MdlUpdateAllNodes, {instance});
    // The bone sits one unit along x at rest: its rest matrix follows the node matrix.
    expect_near(local(1), mul(model_matrix(c.pose), rest(1)), "local");
    expect_near(read(state(1) + kNodeMatrix), model_matrix(c.pose), "node matrix");
  }
}

TEST_F(PoseTest, MatrixModeTakesTheNodeMatrixWithTheRestOrOnceWithout) {
  const std::vector<float> m = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1};
  M node;
  for (int i = 0; i < 16; ++i) node[i] = m[i];
  g.put_floats(state(2) + kNodeMatrix, m);
  // The matrix is written first and the mode bit is added to the flags already there, so the
  // update takes these sixteen numbers as the node matrix.
  g.set_word(state(2), g.word(state(2)) | 0x2u);
  g.call(symbols::sym_MdlUpdateAllNodes, {instance});
  expect_near(local(2), mul(node, rest(2)), "with the rest");
  // This bit leaves the rest matrix out for one update. The update clears it, so the third call
  // multiplies by the rest again.
  g.set_word(state(2), g.word(state(2)) | 0x8000000u);
  g.call(symbols::sym_MdlUpdateAllNodes, {instance});
  expect_near(local(2), node, "once without");
  EXPECT_EQ(g.word(state(2)) & 0x8000000u, 0u);
  g.call(symbols::sym_MdlUpdateAllNodes, {instance});
  expect_near(local(2), mul(node, rest(2)), "the rest again");
}

TEST_F(PoseTest, HeldAndDisabledNodesKeepTheirBone) {
  for (u32 flag : {0x200000u, 0x400000u, 0x40000u}) {
    SCOPED_TRACE(flag);
    write(1, {0xE00, {}, {}, {1, 0, 0, 0}, {}});
    g.call(symbols::sym_MdlUpdateAllNodes, {instance});
    const M before = local(1);
    // The new pose differs in kind, position and roll, so an update that ignored the flag would
    // change the matrix. The next round's first write drops the flag again.
    write(1, {0xE20 | flag, {5, 5, 5}, {}, {1, 0, 0, 90}, {}});
    g.call(symbols::sym_MdlUpdateAllNodes, {instance});
    expect_near(local(1), before, "unchanged");
  }
}

TEST_F(PoseTest, TheRootIsOrientationTimesPlacementAndIsPlaced) {
  const Pose root = {0xE10, {0, 1, 0}, {}, {1, 0, 0, 90}, {}};
  write(0, root);
  g.put_floats(instance + kPlacement, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 0, -3, 1});
  g.call(symbols::sym_MdlUpdatePose, {instance});
  M placement = identity();
  placement[12] = 2, placement[14] = -3;
  expect_near(read(instance + kOrientation), model_matrix(root), "orientation");
  // The root at (0, 1, 0) and the placement's (2, 0, -3) add up to the position (2, 1, -3)
  // expected below.
  expect_near(local(0), mul(model_matrix(root), placement), "local");
  EXPECT_EQ(g.word(state(0)) & 0x80u, 0x80u);
  g.call(symbols::sym_MdlGetRootPos, {instance, kPoseOut});
  EXPECT_EQ(g.floats(kPoseOut, 3), (std::vector<float>{2, 1, -3}));
}

TEST_F(PoseTest, RotatingAQuarterTurnKeepsTheRootInPlace) {
  write(0, {0xE10, {1, 0, 2}, {}, {1, 0, 0, 0}, {}});
  g.call(symbols::sym_MdlUpdatePose, {instance});
  g.call(symbols::sym_MdlGetRootPos, {instance, kPoseOut});
  const auto before = g.floats(kPoseOut, 3);
  g.call(symbols::sym_MdlRotateY, {instance, 0x4000});
  g.call(symbols::sym_MdlGetRootPos, {instance, kPoseOut});
  const auto after = g.floats(kPoseOut, 3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], before[i], 1e-5);
  const M rotated = mul(identity(), rotation(1, 0x4000));
  const M placement = read(instance + kPlacement);
  // Stops before the translation in elements 12 to 14: that has to change for the root to stay
  // where it was while the instance turns.
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(placement[i], rotated[i], 1e-5) << i;
  EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_MdlGetYaw, {instance})) & 0xFFFF, 0x4000);
}

// The instance's position (the placement's translation) moves by the offset in the world,
// also when the instance is turned; the root node's own position stays.
TEST_F(PoseTest, SettingTheRootPositionMovesTheInstance) {
  for (const u32 turn : {0u, 0x4000u}) {
    write(0, {0xE10, {1, 0, 2}, {}, {1, 0, 0, 0}, {}});
    // Back to the unit matrix, as the round before has moved and perhaps turned the placement.
    g.put_floats(instance + kPlacement, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    g.call(symbols::sym_MdlUpdatePose, {instance});
    if (turn != 0) g.call(symbols::sym_MdlRotateY, {instance, turn});
    // The input lies 0x40 bytes past the output, so reading the position back does not overwrite
    // it.
    g.put_floats(kPoseOut + 0x40, {4, 5, 6});
    g.call(symbols::sym_MdlSetRootPos, {instance, kPoseOut + 0x40});
    g.call(symbols::sym_MdlGetRootPos, {instance, kPoseOut});
    const std::vector<float> at = g.floats(kPoseOut, 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], (std::vector<float>{4, 5, 6})[i], 1e-5) << "turn " << turn;
    EXPECT_EQ(g.floats(state(0) + kNodePosition, 3), (std::vector<float>{1, 0, 2})) << "turn " << turn;
    EXPECT_EQ(g.word(state(0)) & 0xE00u, 0u) << "the move clears the changes";
    // Unturned, the offset is the target less the root node's own position: (4, 5, 6) - (1, 0, 2)
    // = (3, 5, 4).
    if (turn == 0) EXPECT_EQ(g.floats(instance + kPlacement + 48, 3), (std::vector<float>{3, 5, 4}));
  }
}

TEST_F(PoseTest, CopyPoseTakesTheMatricesAndTheNodesData) {
  ASSERT_EQ(g.call(symbols::sym_MdlClone, {instance, 1, 0}), 1u);
  const u32 other = g.call(symbols::sym_MdlGetAttached, {instance, 1});
  write(1, {0xE20, {1, 2, 3}, {4, 5, 6}, {7, 8, 9, 10}, std::array<float, 3>{2, 2, 2}});
  g.put_floats(instance + kPlacement, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 9, 8, 7, 1});
  const u32 to = g.word(other + kNodeStates) + kNodeBytes;
  // Cleared so that the change bits checked at the end can only come from the copy.
  g.set_word(to, 0);
  g.call(symbols::sym_MdlCopyPose, {other, instance, 3});
  EXPECT_EQ(g.floats(other + kPlacement, 16), g.floats(instance + kPlacement, 16));
  EXPECT_EQ(g.floats(to + kNodePosition, 12), g.floats(state(1) + kNodePosition, 12));
  EXPECT_EQ(g.floats(to + kDirection, 4), g.floats(state(1) + kDirection, 4));
  // A pointer copied as it stands would leave the clone reading the source's scale.
  EXPECT_EQ(g.word(to + kScalePointer), to + kNodeScale) << "its own scale";
  EXPECT_EQ(g.word(to) & 0xE00u, 0xE00u);
}

TEST_F(PoseTest, NodeFlagOperationsSkipLockedNodes) {
  g.call(symbols::sym_MdlAssignNodeFlags, {instance, 0x1});
  // Locked after the assignment, which sets the other nodes to 0x1. Those go to 0x11 by the set,
  // 0x12 by the toggle of 0x3 and 0x10 by the clear, while this one keeps its value.
  g.set_word(state(2), 0x40001);
  g.call(symbols::sym_MdlSetNodeFlags, {instance, 0x10});
  g.call(symbols::sym_MdlToggleNodeFlags, {instance, 0x3});
  g.call(symbols::sym_MdlClearNodeFlags, {instance, 0x2});
  EXPECT_EQ(g.word(state(0)), 0x10u);
  EXPECT_EQ(g.word(state(1)), 0x10u);
  EXPECT_EQ(g.word(state(2)), 0x40001u);
}

}  // namespace

namespace {

class DrawTest : public PoseTest {};

TEST_F(DrawTest, HiddenInstancesDrawNothingButTheirRootIsPlaced) {
  g.set_word(instance, 0x1);
  // Starts the list afresh, so the size read after the draw counts that draw alone.
  g.list_begin();
  g.call(symbols::sym_MdlDraw, {instance});
  EXPECT_EQ(g.call(symbols::sym_instance_list_size, {}), 0u);
  EXPECT_EQ(g.word(state(0)) & 0x80u, 0x80u) << "placed all the same";
  for (u32 flags : {0x1u, 0x2u, 0x400000u}) {
    g.set_word(instance, flags);
    EXPECT_EQ(g.call(symbols::sym_MdlDrawNoCull, {instance}), 0u) << flags;
    EXPECT_EQ(g.call(symbols::sym_MdlDrawFlat, {instance}), 0u) << flags;
  }
  g.set_word(instance, 0);
  g.list_begin();
  EXPECT_EQ(g.call(symbols::sym_MdlDrawNoCull, {instance}), 1u);
  EXPECT_GT(g.call(symbols::sym_instance_list_size, {}), 0u);
}

// "_rz0b1": depth test and depth writes locked off, the layers' blend (0, 6, 1).
TEST_F(DrawTest, TaggedPartsLockTheirMeshesDepthState) {
  // This test needs a model with tagged names, so the system is initialised and an instance
  // created again after the reset.
  g.reset({{"t.gmo", named_model({"Y", "GMOP_rz0b1"}, {"Y", "GMOP_rz0b1"})}});
  g.call(symbols::sym_MdlSystemInit, {});
  const u32 tagged = g.call(symbols::sym_MdlCreate, {g.string("t"), 0, 1});
  g.list_begin();
  g.call(symbols::sym_MdlDraw, {tagged});
  constexpr u32 kModelParts = 24, kPartMeshes = 24, kMeshLock = 36, kMeshBits = 40;
  // From the instance to its model, then to an array of part addresses. Part 0 is the untagged one
  // and part 1, four bytes on, the tagged one; each leads to its first mesh.
  const u32 parts = g.word(g.word(tagged + 56) + kModelParts);
  const u32 plain = g.word(g.word(g.word(parts) + kPartMeshes));
  const u32 locked = g.word(g.word(g.word(parts + 4) + kPartMeshes));
  EXPECT_EQ(g.word(plain + kMeshLock) & 0x30u, 0u);
  EXPECT_EQ(g.word(locked + kMeshLock) & 0x30u, 0x30u);
  // The lock bits say which states are fixed, these bits say to what: both off.
  EXPECT_EQ(g.word(locked + kMeshBits) & 0x30u, 0u);
}

TEST_F(DrawTest, TheViewMatrixOrTheUnitMatrix) {
  // Before a view exists the function answers the address of the system work area; after ViewInit
  // it answers the matrix 368 bytes into the view.
  EXPECT_EQ(g.call(symbols::sym_MdlViewMatrixOrUnit, {}), g.call(symbols::sym_instance_sys_work, {}));
  g.call(symbols::sym_ViewInit, {kPoseOut + 0x1000, 0});
  EXPECT_EQ(g.call(symbols::sym_MdlViewMatrixOrUnit, {}), kPoseOut + 0x1000 + 368);
}

}  // namespace
