// The chain geometry recompiled: frames around one axis, matrix angles per rotation order,
// and poses relative to rest matrices, against a double-precision model of the angle tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "chain_guest.h"
#include "chain_maths.h"
#include "chain_test_words.h"

namespace chain_test {
namespace {

// The three areas lie 0x100 bytes apart, so the 64-byte matrices in them cannot overlap.
constexpr u32 kMatrix = ChainGuest::kArgA;
constexpr u32 kRest = ChainGuest::kArgB;
constexpr u32 kOut = ChainGuest::kArgC;
// A full turn is 65536 units, about 182.04 per degree.
constexpr double kUnitsPerDegree = 65536.0 / 360.0;

// Passing 12 elements compares the three axis rows and leaves out the translation in row 3.
void expect_near(const Mat4& got, const Mat4d& expected, double tolerance, const std::string& what,
                 int elements = 16) {
  for (int i = 0; i < elements; ++i) EXPECT_NEAR(got[i], expected[i], tolerance) << what << " element " << i;
}

Mat4d with_translation(Mat4d m, double x, double y, double z) {
  m[12] = x, m[13] = y, m[14] = z;
  return m;
}

class ChainGeometryTest : public ::testing::Test {
 protected:
  ChainGuest guest;
  // Asks the guest for the field's byte offset, so the tests hold no layout of the pose
  // themselves.
  u32 field(PoseField f) { return guest.call(symbols::sym_chain_pose_offset, {f}); }

  // The output words are filled first, so an order for which nothing is written shows up as the
  // fill value coming back.
  std::array<int32_t, 3> to_euler(const Mat4& m, int32_t order, int32_t fill = 0x1111) {
    guest.put(kMatrix, m);
    for (u32 k = 0; k < 3; ++k) guest.set_word(kOut + 4 * k, static_cast<u32>(fill));
    guest.call(symbols::sym_MtxToEuler, {kOut, kMatrix, static_cast<u32>(order)});
    return {static_cast<int32_t>(guest.word(kOut)), static_cast<int32_t>(guest.word(kOut + 4)),
            static_cast<int32_t>(guest.word(kOut + 8))};
  }

  // The pose of m against rest (none when null): its angles in degrees.
  std::array<float, 3> relative(const Mat4& m, const Mat4* rest, int32_t order) {
    guest.put(kMatrix, m);
    if (rest != nullptr) guest.put(kRest, *rest);
    // Leaves the pose at kPose, where compose_pose picks it up. Read-then-write tests depend on
    // nothing touching kPose between the two calls.
    guest.call(symbols::sym_JointPoseRelative, {kPose, kMatrix, rest != nullptr ? kRest : 0u, static_cast<u32>(order)});
    return guest.floats<3>(kPose + field(kPoseAngles));
  }

  // JointPoseCompose of the pose left at kPose.
  Mat4 compose_pose(const Mat4* rest) {
    if (rest != nullptr) guest.put(kRest, *rest);
    guest.call(symbols::sym_JointPoseCompose, {kOut, kPose, rest != nullptr ? kRest : 0u});
    return guest.floats<16>(kOut);
  }

  // Writes only the angles, the position and the order; the pose's other fields, its scale among
  // them, keep what an earlier call left there.
  Mat4 compose_degrees(const std::array<float, 3>& degrees, const std::array<float, 3>& position, int order,
               const Mat4* rest) {
    guest.put(kPose + field(kPoseAngles), degrees);
    guest.put(kPose + field(kPosePosition), position);
    const u32 order_word = kPose + field(kPoseOrder);
    // The order is a single byte, while the guest memory is accessed here in aligned words. The
    // containing word is read, the byte cleared and the new value shifted in: at an address ending
    // in 2, the mask is 0xFF << 16. The neighbouring bytes must survive.
    guest.set_word(order_word & ~3u, (guest.word(order_word & ~3u) & ~(0xFFu << 8 * (order_word & 3))) |
                                         static_cast<u32>(order) << 8 * (order_word & 3));
    return compose_pose(rest);
  }

  Mat4 orthonormalize(int32_t axis, const Mat4& m) {
    guest.put(kMatrix, m);
    // Source and destination are the same matrix, so the call is also exercised in place.
    guest.call(symbols::sym_MtxOrthonormalize, {static_cast<u32>(axis), kMatrix, kMatrix});
    return guest.floats<16>(kMatrix);
  }
};

const std::array<int32_t, 3> kAngleSets[] = {
    {0x1000, 0x0800, -0x2000}, {-0x3000, 0x2800, 0x0400}, {0x7000, -0x1800, 0x5000}, {0, 0, 0}};

TEST_F(ChainGeometryTest, ComposeRotatesInEachOrderThenCombinesWithRest) {
  // The rest has a translation of its own so that the test can show it does not reach the result.
  const Mat4d rest = with_translation(rotations(0, {0x0C00, -0x0400, 0x2000}), 1, 2, 3);
  const Mat4 rest_f = to_float(rest);
  for (int order = 0; order < 6; ++order) {
    for (const auto& units : kAngleSets) {
      // Degrees are truncated to units, so a value rounded slightly below a whole unit would lose
      // one. The extra 0.001 degrees is 0.18 units: 0x1000 becomes 4096.18 and truncates to 4096.
      // A negative angle can end one unit nearer zero, -0x2000 as -8191, but the table's rounding
      // still picks the same entry.
      const std::array<float, 3> degrees = {static_cast<float>(units[0] / kUnitsPerDegree + 1e-3),
                                            static_cast<float>(units[1] / kUnitsPerDegree + 1e-3),
                                            static_cast<float>(units[2] / kUnitsPerDegree + 1e-3)};
      const std::string what = "order " + std::to_string(order);
      expect_near(compose_degrees(degrees, {4, 5, 6}, order, nullptr),
                  with_translation(rotations(order, units), 4, 5, 6), 1e-5, what);
      // The rotation is multiplied by rest, but the position stays the pose's 4, 5, 6 and is
      // neither rotated by rest nor moved by its 1, 2, 3.
      expect_near(compose_degrees(degrees, {4, 5, 6}, order, &rest_f),
                  with_translation(multiply(rotations(order, units), rest), 4, 5, 6), 1e-5,
                  what + " with rest");
    }
  }
  // Another order applies no rotation.
  expect_near(compose_degrees({30, 40, 50}, {0, 0, 0}, 6, nullptr), identity(), 0, "order 6");
}

TEST_F(ChainGeometryTest, ComposeTruncatesDegreesToUnits) {
  // 359.99 degrees are 65534.18 units: 65534 reads sine entry 0, 65532 the one before.
  const Mat4 turned = compose_degrees({359.99f, 0, 0}, {0, 0, 0}, 0, nullptr);
  expect_near(turned, identity(), 0, "359.99 degrees");
  expect_near(compose_degrees({359.98f, 0, 0}, {0, 0, 0}, 0, nullptr), rotation(0, 65532), 1e-7, "359.98 degrees");
  // Element 6 is the sine of a turn about X: 0 for entry 0 and about -0.00038 for entry 16383.
  EXPECT_NE(turned[6], compose_degrees({359.98f, 0, 0}, {0, 0, 0}, 0, nullptr)[6]);
}

// The rests cover an ordinary rotation, one whose diagonal reaches -1 and one that stops at -0.92,
// short of the limit where angles are flipped.
TEST_F(ChainGeometryTest, ReadThenWriteGivesTheBoneBackWithAndWithoutRest) {
  const Mat4d rests[] = {with_translation(rotations(2, {0x0400, 0x0C00, -0x1400}), 0.5, -1, 2),
                         with_translation(rotation(1, 0x8000), 0, 1, 0),     // diagonal -1, 1, -1
                         with_translation(rotation(1, 0x6F95), 0, 0, 1)};    // diagonal -0.92
  for (int order = 0; order < 6; ++order) {
    for (const auto& units : kAngleSets) {
      const Mat4d local = with_translation(rotations(order, units), 3, -2, 1);
      const std::string what = "order " + std::to_string(order);
      relative(to_float(local), nullptr, order);
      // Compares matrices and not angles, since different angles can describe one rotation. The
      // tolerance is about five steps of the sine table, each 2 pi / 16384 or 0.00038.
      expect_near(compose_pose(nullptr), local, 2e-3, what);
      for (const Mat4d& rest : rests) {
        const Mat4 rest_f = to_float(rest);
        // The bone is built as local times rest, the product that the relative pose has to undo
        // and compose has to restore.
        const Mat4d bone = multiply(local, rest);
        relative(to_float(bone), &rest_f, order);
        // The rotation comes back; the position stays the one relative to rest.
        const Mat4 written = compose_pose(&rest_f);
        expect_near(written, bone, 2e-3, what + " with rest", 12);
        const auto position = guest.floats<3>(kPose + field(kPosePosition));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(written[12 + k], position[k]) << what;
      }
    }
  }
}

TEST_F(ChainGeometryTest, MirroredRestFlipsAnglesBelowMinusPointNineFive) {
  const struct {
    int32_t rest_angle;
    bool flips;
  } cases[] = {{0x8000, true}, {0x6F95, false}};  // rest diagonals (-1, 1, -1) and (-0.92, 1, -0.92)
  // The same local rotation is read once without rest and once with rest multiplied on and removed
  // again. Without the flip both readings would agree on all three axes.
  for (const auto& c : cases) {
    const Mat4d rest = rotation(1, c.rest_angle);
    const Mat4 rest_f = to_float(rest);
    const Mat4d local = rotations(0, {0x1000, 0x0800, -0x0C00});
    const auto plain = relative(to_float(local), nullptr, 0);
    const auto against_rest = relative(to_float(multiply(local, rest)), &rest_f, 0);
    for (int k = 0; k < 3; ++k) {
      // A turn about Y leaves the middle diagonal element at 1, so the Y angle keeps its sign even
      // when X and Z are negated.
      const float expected = (k != 1 && c.flips) ? -plain[k] : plain[k];
      EXPECT_NEAR(against_rest[k], expected, 0.02) << "rest angle " << c.rest_angle << " axis " << k;
    }
  }
}

TEST_F(ChainGeometryTest, RelativeDropsScaleAndKeepsPositionAndOrder) {
  Mat4d scaled = with_translation(rotations(1, {0x0800, 0x0400, 0x0200}), 7, 8, 9);
  // Scales row X by 2, row Y by 0.5 and row Z by 3. With unequal factors, angles taken from
  // unnormalised rows would come out wrong.
  for (int c = 0; c < 3; ++c) scaled[c] *= 2.0, scaled[4 + c] *= 0.5, scaled[8 + c] *= 3.0;
  relative(to_float(scaled), nullptr, 1);
  EXPECT_EQ(guest.floats<3>(kPose + field(kPoseScale)), (std::array<float, 3>{1, 1, 1}));
  EXPECT_EQ(guest.floats<3>(kPose + field(kPosePosition)), (std::array<float, 3>{7, 8, 9}));
  // The shift binds tighter than the mask, so this brings the order's byte down to the low end of
  // its aligned word and then isolates it.
  EXPECT_EQ(guest.word((kPose + field(kPoseOrder)) & ~3u) >> 8 * ((kPose + field(kPoseOrder)) & 3) & 0xFF, 1u);
  const Mat4 written = compose_pose(nullptr);
  for (int r = 0; r < 3; ++r) {
    const double length = std::sqrt(written[4 * r] * written[4 * r] + written[4 * r + 1] * written[4 * r + 1] +
                                    written[4 * r + 2] * written[4 * r + 2]);
    EXPECT_NEAR(length, 1.0, 1e-5) << "row " << r;
  }
}

TEST_F(ChainGeometryTest, EulerAtPlusMinusNinetyPutsTheTurnOnTheFirstAngle) {
  // Per order: the axes rotated first, second and third.
  const int sequences[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};
  for (int order = 0; order < 6; ++order) {
    for (const int32_t middle : {0x4000, -0x4000}) {
      // With the middle angle at plus or minus 90 degrees the first and third axes line up, and
      // the matrix fixes only their combined turn. Giving the whole turn to the first angle and 0
      // to the third makes the expected answer unique.
      std::array<int32_t, 3> units{};
      units[sequences[order][0]] = 0x1800;
      units[sequences[order][1]] = middle;
      units[sequences[order][2]] = 0;
      const auto got = to_euler(to_float(rotations(order, units)), order);
      const std::string what = "order " + std::to_string(order) + " middle " + std::to_string(middle);
      EXPECT_NEAR(got[sequences[order][1]], middle, 1) << what;  // the table's arcsine of -1 is -0x3FFF
      EXPECT_EQ(got[sequences[order][2]], 0) << what;
      EXPECT_NEAR(got[sequences[order][0]], 0x1800, 2) << what;
    }
  }
}

TEST_F(ChainGeometryTest, EulerClampsElementsPastOneAndIgnoresOtherOrders) {
  // Order 0 reads the middle angle from row Z's x.
  Mat4 m = to_float(identity());
  // With a unit diagonal and 1 in this place the matrix is no rotation; only the middle angle is
  // read from it.
  m[8] = 1.0f;
  const int32_t plus = to_euler(m, 0)[1];
  m[8] = -1.0f;
  const int32_t minus = to_euler(m, 0)[1];
  EXPECT_NEAR(plus, 0x4000, 1);
  EXPECT_NEAR(minus, -0x4000, 1);
  // Compared exactly with the results for 1 and -1, since a clamped element must take the same
  // path. Even 1.0000001, the next float above 1, has to be clamped.
  for (const auto& [element, middle] : {std::pair{1.5f, plus}, std::pair{-1.5f, minus},
                                        std::pair{1.0000001f, plus}, std::pair{-1e30f, minus}}) {
    m[8] = element;
    EXPECT_EQ(to_euler(m, 0)[1], middle) << element;
  }
  // Orders outside 0 to 5 must write nothing, so the fill value is expected in all three words.
  for (const int32_t order : {6, -1, 100}) {
    EXPECT_EQ(to_euler(to_float(identity()), order, 0x1234), (std::array<int32_t, 3>{0x1234, 0x1234, 0x1234}))
        << order;
  }
}

// Widened to double before multiplying, so that the check adds hardly any rounding of its own to
// the 1e-6 tolerance.
double dot_rows(const Mat4& m, int a, int b) {
  return double{m[4 * a]} * m[4 * b] + double{m[4 * a + 1]} * m[4 * b + 1] + double{m[4 * a + 2]} * m[4 * b + 2];
}

TEST_F(ChainGeometryTest, OrthonormalizeKeepsTheNamedRowsDirection) {
  // Rows of unequal length that are not perpendicular, with a translation that has to come through
  // unchanged.
  const Mat4 skewed = {2, 0.5f, 0.1f, 0, 0.3f, 1.5f, 0.2f, 0, 0.4f, -0.2f, 3, 0, 5, 6, 7, 1};
  const struct {
    int32_t letter;
    int primary;
  } cases[] = {{'X', 0}, {'x', 0}, {'Y', 1}, {'y', 1}, {'Z', 2}, {'z', 2}};
  for (const auto& c : cases) {
    const Mat4 got = orthonormalize(c.letter, skewed);
    const std::string what(1, static_cast<char>(c.letter));
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) EXPECT_NEAR(dot_rows(got, a, b), a == b ? 1.0 : 0.0, 1e-6) << what << a << b;
    }
    const double length = std::sqrt(dot_rows(skewed, c.primary, c.primary));
    // Only the named row keeps its direction and is merely divided by its length; the other two
    // are fitted around it.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[4 * c.primary + k], skewed[4 * c.primary + k] / length, 1e-6) << what;
    for (int k = 12; k < 16; ++k) EXPECT_EQ(got[k], skewed[k]) << what;
    // The handedness: X = Y x Z for 'X' and 'Y'; for 'Z' row X is -(Z x Y), the same frame.
    const double cross_x = double{got[5]} * got[10] - double{got[6]} * got[9];
    // Unit length and right angles hold for a mirrored frame too. This x component of Y x Z has
    // the opposite sign there, so it settles the handedness.
    EXPECT_NEAR(cross_x, got[0], 1e-6) << what;
  }
}

TEST_F(ChainGeometryTest, OrthonormalizeLeavesRowsItCannotNormalise) {
  const Mat4 base = {1, 2, 3, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  Mat4 zero_x = base;
  zero_x[0] = zero_x[1] = zero_x[2] = 0;
  Mat4 parallel = base;  // row Y along row X: nothing left after the projection
  parallel[0] = 2, parallel[1] = parallel[2] = 0;
  parallel[4] = -3, parallel[5] = parallel[6] = 0;
  Mat4 underflow = base;  // a squared length that underflows to zero
  // 1e-30 squared is below the smallest float and becomes 0, so a row that is not zero still
  // counts as having no length.
  underflow[0] = 1e-30f, underflow[1] = underflow[2] = 0;
  const struct {
    const char* what;
    int32_t letter;
    Mat4 m;
  } cases[] = {{"other letter", 'W', base}, {"zero letter", 0, base},  {"zero row X", 'X', zero_x},
               {"parallel", 'X', parallel}, {"underflow", 'X', underflow}};
  // The entire matrix must come back, exactly. In the parallel case row X, of length 2, could be
  // normalised by itself, but a half-finished frame must not be written.
  for (const auto& c : cases) EXPECT_EQ(orthonormalize(c.letter, c.m), c.m) << c.what;
}

}  // namespace
}  // namespace chain_test
