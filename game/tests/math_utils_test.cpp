// The matrix and vector helpers and the seconds-to-frames rounding, recompiled.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "utils_guest.h"

namespace utils_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The sine table's entry for a 16-bit angle, from double precision (the table's half and
// full turns are exact zeros).
float table_sine(int32_t angle) {
  // Adds half a step and divides by four, rounding 65536 angle units to 16384 entries. The final
  // mask wraps the top: 0xFFFF gives 16384, which becomes entry 0. Negative angles wrap in the
  // first mask, so -0x2222 is read as 0xDDDE.
  const int index = ((angle & 0xFFFF) + 2) >> 2 & 0x3FFF;
  const double value = std::sin(2.0 * kPi * index / 16384.0);
  // Double precision gives about 1.2e-16 for the sine of a half turn, where the table holds an
  // exact zero.
  return std::fabs(value) < 1e-12 ? 0.0f : static_cast<float>(value);
}

void expect_matrix(const Mat4& got, const Mat4& expected, const std::string& what) {
  // Allows a few units in the last place, since the expected values are computed on the host.
  // Tests that use plain equality rely on results that are exact.
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(got[i], expected[i]) << what << " element " << i;
}
// A quarter turn is 0x4000 units, and table_sine wraps the sum, so angles close to a full turn
// need no special care.
float table_cosine(int32_t angle) { return table_sine(angle + 0x4000); }

// Rows are the images of the axes: X goes to Y, Y to -X, and Z is doubled. The translation is in
// elements 12 to 14. The nines would show up in any result that mixed in the fourth column.
Mat4 sample_matrix() {
  return {0, 1, 0, 9, -1, 0, 0, 9, 0, 0, 2, 9, 10, 20, 30, 1};  // w column ignored by points
}

class MathUtilsTest : public ::testing::Test {
 protected:
  UtilsGuest guest;
};

TEST_F(MathUtilsTest, FramesFromSecondsRoundHalfAwayAndClampNegative) {
  // The products with 60 lie on both sides of a half: 0.0083 s is 0.498 and gives 0, while 0.0084
  // s is 0.504 and gives 1. 2.5125 s is 150.75 and gives 151, and -0.2 s would be -12 but is held
  // at 0.
  const struct {
    float seconds;
    int32_t frames;
  } cases[] = {{0.5f, 30}, {-0.2f, 0}, {0.0083f, 0}, {0.0084f, 1}, {1.0f, 60}, {0.0f, 0}, {2.5125f, 151}};
  for (const auto& c : cases) {
    // The float travels as its raw 32-bit pattern in an integer argument, so it must go through
    // bits and not a numeric cast.
    EXPECT_EQ(static_cast<int32_t>(guest.call(symbols::sym_utils_frames, {bits(c.seconds)})), c.frames) << c.seconds;
  }
}

TEST_F(MathUtilsTest, AxisRotationKeepsTranslationAndOtherAxesGiveIdentity) {
  const int32_t angles[] = {0, 0x1234, 0x4000, 0x8000, -0x2222, 0xFFFF};
  for (int axis = 0; axis < 3; ++axis) {
    for (const int32_t angle : angles) {
      Mat4 start{};
      // Sevens everywhere but in the translation prove that the call writes the other thirteen
      // elements itself, including the fourth column.
      start.fill(7.0f);
      start[12] = 1.5f, start[13] = -2.0f, start[14] = 3.0f;
      guest.put(UtilsGuest::kArgA, start);
      guest.call(symbols::sym_MtxSetAxisRotation, {UtilsGuest::kArgA, static_cast<u32>(axis), static_cast<u32>(angle)});
      const float s = table_sine(angle);
      const float c = table_cosine(angle);
      // These are laid out for row vectors, so the sine's sign is mirrored compared with the
      // column-vector form. The last row carries the translation that was there before the call.
      const Mat4 rotations[3] = {{1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 1.5f, -2, 3, 1},
                                 {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 1.5f, -2, 3, 1},
                                 {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 1.5f, -2, 3, 1}};
      expect_matrix(guest.floats<16>(UtilsGuest::kArgA), rotations[axis],
                    "axis " + std::to_string(axis) + " angle " + std::to_string(angle));
    }
  }
  Mat4 start;
  start.fill(5.0f);
  guest.put(UtilsGuest::kArgA, start);
  guest.call(symbols::sym_MtxSetAxisRotation, {UtilsGuest::kArgA, 3, 0x1000});
  // With an axis outside 0 to 2 the translation is reset too: the fives in elements 12 to 14
  // become zero.
  EXPECT_EQ(guest.floats<16>(UtilsGuest::kArgA), (Mat4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

// m = m x R about one axis: each row of m turned; another axis leaves m as it was.
TEST_F(MathUtilsTest, AxisRotationMultipliesTheMatrixFromTheRight) {
  const Mat4 m = {1, 2, 3, 0, -1, 0.5f, 2, 0, 0, 0, 4, 0, 10, 20, 30, 1};
  for (int axis = 0; axis < 3; ++axis) {
    for (const int32_t angle : {0x1234, 0x4000, -0x2222}) {
      const float s = table_sine(angle), c = table_cosine(angle);
      const Mat4 rotations[3] = {{1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1},
                                 {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1},
                                 {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
      const Mat4& r = rotations[axis];
      // Has to start at zero, because the loops below add up the four products of each element.
      Mat4 want{};
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          for (int k = 0; k < 4; ++k) want[4 * i + j] += m[4 * i + k] * r[4 * k + j];
      guest.put(UtilsGuest::kArgA, m);
      guest.call(symbols::sym_MathMatRotAxis, {UtilsGuest::kArgA, static_cast<u32>(axis), static_cast<u32>(angle)});
      expect_matrix(guest.floats<16>(UtilsGuest::kArgA), want,
                    "axis " + std::to_string(axis) + " angle " + std::to_string(angle));
    }
  }
  // A quarter turn about Z takes the X axis to the Y axis.
  guest.put(UtilsGuest::kArgA, Mat4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  // Plain equality holds here because the table gives exactly 1 and 0 for the sine and cosine of a
  // quarter turn.
  guest.call(symbols::sym_MathMatRotAxis, {UtilsGuest::kArgA, 2, 0x4000});
  const Mat4 turned = guest.floats<16>(UtilsGuest::kArgA);
  EXPECT_EQ((std::array<float, 3>{turned[0], turned[1], turned[2]}), (std::array<float, 3>{0, 1, 0}));
  // Here a bad axis changes nothing, in contrast to MtxSetAxisRotation, which writes an identity.
  for (const int axis : {3, -1}) {
    guest.put(UtilsGuest::kArgA, m);
    guest.call(symbols::sym_MathMatRotAxis, {UtilsGuest::kArgA, static_cast<u32>(axis), 0x1000});
    EXPECT_EQ(guest.floats<16>(UtilsGuest::kArgA), m) << "axis " << axis;
  }
}

// m = m x R: the translation row turns with the axes. 90 degrees are 16383 units, which the
// table rounds to its quarter-turn entry.
TEST_F(MathUtilsTest, RotationInDegreesMultipliesFromTheRight) {
  guest.put(UtilsGuest::kArgA, Mat4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1});
  guest.call(symbols::sym_utils_rot_deg, {UtilsGuest::kArgA, bits(90.0f), 2});
  const Mat4 m = guest.floats<16>(UtilsGuest::kArgA);
  // 16383 units give (16383 + 2) >> 2 = 4096, a quarter of the table. The translation (1, 0, 0)
  // therefore ends as (0, 1, 0), which would not happen if the rotation were applied from the
  // left.
  expect_matrix(m, Mat4{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1}, "90 degrees about Z");
}

TEST_F(MathUtilsTest, PointsVectorsAndRows) {
  const u32 m = guest.put(UtilsGuest::kArgA, sample_matrix());
  const u32 v = guest.put(UtilsGuest::kArgB, Vec3{1, 2, 3});
  guest.call(symbols::sym_MtxTransformPoint, {UtilsGuest::kOut, m, v});
  // Worked for (1, 2, 3): x is -2 + 10 = 8, y is 1 + 20 = 21 and z is 6 + 30 = 36. The vector call
  // below leaves out the translation and gives (-2, 1, 6).
  EXPECT_EQ(guest.floats<3>(UtilsGuest::kOut), (Vec3{8, 21, 36}));
  guest.call(symbols::sym_MtxRotateVector, {UtilsGuest::kOut, m, v});
  EXPECT_EQ(guest.floats<3>(UtilsGuest::kOut), (Vec3{-2, 1, 6}));
  // The result is an address inside the matrix and not a copy: row 3 starts twelve floats, or 48
  // bytes, in.
  EXPECT_EQ(guest.call(symbols::sym_MtxPosRow, {m}), m + 48);

  guest.put(UtilsGuest::kOut, std::array<float, 4>{-1, -1, -1, -1});
  guest.call(symbols::sym_MtxGetRow, {UtilsGuest::kOut, 2, m});
  EXPECT_EQ(guest.floats<4>(UtilsGuest::kOut), (std::array<float, 4>{0, 0, 2, 9}));
  // A row outside 0 to 3 must leave the output alone, which the -1 filling shows; the second value
  // is -1 taken as unsigned.
  for (const u32 n : {4u, 0xFFFFFFFFu}) {
    guest.put(UtilsGuest::kOut, std::array<float, 4>{-1, -1, -1, -1});
    guest.call(symbols::sym_MtxGetRow, {UtilsGuest::kOut, n, m});
    EXPECT_EQ(guest.floats<4>(UtilsGuest::kOut), (std::array<float, 4>{-1, -1, -1, -1})) << n;
  }
}

TEST_F(MathUtilsTest, RowDifferencesAndLerps) {
  Mat4 a = sample_matrix();
  Mat4 b{};
  b[12] = 2, b[13] = 4, b[14] = 6;
  const u32 ga = guest.put(UtilsGuest::kArgA, a);
  const u32 gb = guest.put(UtilsGuest::kArgB, b);
  guest.call(symbols::sym_MtxSubOfRows, {UtilsGuest::kOut, ga, gb});
  // The translation rows are subtracted second from first: 10 - 2, 20 - 4 and 30 - 6.
  EXPECT_EQ(guest.floats<3>(UtilsGuest::kOut), (Vec3{8, 16, 24}));

  Mat4 frame;
  frame.fill(3.0f);
  const u32 gframe = guest.put(UtilsGuest::kOut, frame);
  guest.call(symbols::sym_utils_lerp_pos, {gframe, ga, gb, bits(0.25f)});
  Mat4 expected = frame;
  expected[12] = 4, expected[13] = 8, expected[14] = 12;  // b + (a - b) / 4
  // Only elements 12 to 14 may change; the threes elsewhere show that the rest of the target
  // matrix is kept.
  EXPECT_EQ(guest.floats<16>(gframe), expected);

  const u32 from = guest.put(UtilsGuest::kArgA, Vec3{0, 10, -4});
  const u32 to = guest.put(UtilsGuest::kArgB, Vec3{4, 20, 4});
  // The two calls take their end points in opposite order but weigh them alike: 0.75 of the way
  // from 0 to 4 is 3, from 10 to 20 is 17.5, and from -4 to 4 is 2. Swapping the names would give
  // the point at a quarter instead.
  guest.call(symbols::sym_utils_lerp_to_from, {UtilsGuest::kOut, to, from, bits(0.75f)});
  EXPECT_EQ(guest.floats<3>(UtilsGuest::kOut), (Vec3{3, 17.5f, 2}));
  guest.call(symbols::sym_utils_lerp_from_to, {UtilsGuest::kOut, from, to, bits(0.75f)});
  EXPECT_EQ(guest.floats<3>(UtilsGuest::kOut), (Vec3{3, 17.5f, 2}));
}

TEST_F(MathUtilsTest, LengthsAndSafeNormalising) {
  const u32 a = guest.put(UtilsGuest::kArgA, Vec3{1, 2, 3});
  const u32 b = guest.put(UtilsGuest::kArgB, Vec3{4, 6, 3});
  // The difference is (3, 4, 0), so the length is exactly 5 and plain equality holds.
  EXPECT_EQ(from_bits(guest.call(symbols::sym_utils_distance, {a, b})), 5.0f);
  EXPECT_EQ(from_bits(guest.call(symbols::sym_utils_length_sq, {a})), 14.0f);

  const struct {
    // The zero vector has no direction and is answered with the X axis, where a plain division by
    // the length would give no usable number.
    Vec3 in, out;
  } cases[] = {{{0, 0, 0}, {1, 0, 0}}, {{0, 3, 4}, {0, 0.6f, 0.8f}}, {{-2, 0, 0}, {-1, 0, 0}}};
  for (const auto& c : cases) {
    const u32 v = guest.put(UtilsGuest::kOut, c.in);
    guest.call(symbols::sym_VecNormalizeSafe, {v});
    // The vector is normalised in place, so the result is read back from the address that held the
    // input.
    const Vec3 got = guest.floats<3>(v);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(got[i], c.out[i]);
  }
}

}  // namespace
}  // namespace utils_test
