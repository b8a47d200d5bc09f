// The maths tables and functions run recompiled on the booted kernel, against double
// precision and glibc on the host.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game_maths_program_program.h"
#include "support/booted_run.h"
#include "talvok/system/system.h"

namespace {

using kelprun::u32;
namespace symbols = recompiled_game_maths_program::symbols;

// Runs the guest program once, copies its tables and result words out of guest memory, and has
// each test compare its own part with values worked out on the host. The table and function tests
// index the copied arrays, the case test reads result words from index 4 on, and the quaternion
// test looks for a marker word and then reads in sequence. Tolerances follow the kind of value:
// ulps for floats, truncation for the unit tables, angle units for atan2, and 1e-5 for vectors and
// matrices.
constexpr int kSine = 16384;
// One entry more than the steps, so that both ends are held: 16384 steps from -1 to 1 here, 2048
// steps from 0 to 1 for the arctangent.
constexpr int kAcos = 16385;
constexpr int kAtan = 2049;
constexpr int kVectors = 100000;
// 32768 / pi cut to three decimals, so half a turn is just under 32768 units and truncates to
// 32767.
constexpr double kUnitsPerRadian = 10430.378;

struct MathsRun {
  std::vector<u32> result;
  std::vector<float> sine, sdk_sine, sdk_cosine, sdk_acos, sdk_asin, sdk_atan, sdk_atan2, sdk_sqrt, sdk_fmod,
      inputs;
  std::vector<uint16_t> acos, atan;
  std::vector<int32_t> angles;
};

template <typename T>
std::vector<T> read(const kelprun::Runtime& runtime, u32 address, std::size_t count) {
  std::vector<T> out(count);
  std::memcpy(out.data(), runtime.memory.host_pointer(address, count * sizeof(T)),
              count * sizeof(T));
  return out;
}

const MathsRun& maths_run() {
  // A function-local static: the first test to ask starts the guest, and later calls return the
  // same results.
  static const MathsRun run = [] {
    MathsRun out;
    const auto inspect = [&](kelprun::Runtime& runtime) {
      // The first three result words hold the addresses of the sine, arccosine and arctangent
      // tables; the sdk and atan2 symbols are the arrays themselves.
      const u32 sine = runtime.memory.load32(symbols::sym_guest_result);
      out.sine = read<float>(runtime, sine, kSine);
      out.acos =
          read<uint16_t>(runtime, runtime.memory.load32(symbols::sym_guest_result + 4), kAcos);
      out.atan =
          read<uint16_t>(runtime, runtime.memory.load32(symbols::sym_guest_result + 8), kAtan);
      out.sdk_sine = read<float>(runtime, symbols::sym_sdk_sine, kSine);
      out.sdk_cosine = read<float>(runtime, symbols::sym_sdk_cosine, kSine);
      out.sdk_acos = read<float>(runtime, symbols::sym_sdk_acos, kAcos);
      out.sdk_asin = read<float>(runtime, symbols::sym_sdk_asin, kAcos);
      out.sdk_atan = read<float>(runtime, symbols::sym_sdk_atan, kAtan);
      out.sdk_atan2 = read<float>(runtime, symbols::sym_sdk_atan2, kAtan);
      out.sdk_sqrt = read<float>(runtime, symbols::sym_sdk_sqrt, kAtan);
      out.sdk_fmod = read<float>(runtime, symbols::sym_sdk_fmod, kAtan);
      out.inputs = read<float>(runtime, symbols::sym_atan2_inputs, 2 * kVectors);
      out.angles = read<int32_t>(runtime, symbols::sym_atan2_angles, kVectors);
    };
    const auto run_result = test_support::run_booted(
        game_maths_program_program(),
        [](kelprun::Runtime& runtime) { talvok::install_system(runtime); }, 200000000, inspect);
    // Not ASSERT_EQ, which needs a function returning void; this lambda returns the run, so a
    // failure here does not stop the caller.
    EXPECT_EQ(run_result.stop_reason, test_support::kAllThreadsEnded);
    out.result.resize(run_result.result.size() / 4);
    std::memcpy(out.result.data(), run_result.result.data(), out.result.size() * 4);
    return out;
  }();
  return run;
}

// Units in the last place between two floats of one sign (or both near zero).
int64_t ulps(float a, float b) {
  // Covers 0.0f against -0.0f. Otherwise the bit patterns become a number line on which
  // neighbouring floats differ by 1: 0x3F800000 and 0x3F800001 are 1 apart, and the smallest
  // values either side of zero are 2 apart. 64 bits are needed because the distance across both
  // signs can exceed an int32_t.
  if (a == b) return 0;
  const auto ordered = [](float f) {
    const int32_t bits = std::bit_cast<int32_t>(f);
    return bits < 0 ? -static_cast<int64_t>(bits & 0x7FFFFFFF) : static_cast<int64_t>(bits);
  };
  return std::llabs(ordered(a) - ordered(b));
}

// A truncated table entry: exact, or one off where the product lies within 1e-4 of an
// integer.
void expect_truncated(double product, uint16_t entry, int index, const char* table) {
  const int exact = static_cast<int>(product);
  // Near an integer a tiny error flips the truncation: 90.99995 truncates to 90, but an entry of
  // 91 passes too.
  const bool near_integer = std::fabs(product - std::round(product)) < 1e-4;
  if (near_integer) {
    EXPECT_LE(std::abs(entry - exact), 1) << table << " " << index;
  } else {
    EXPECT_EQ(entry, exact) << table << " " << index;
  }
}

TEST(GameMaths, SineTableEntriesAreTheRoundedSines) {
  const MathsRun& run = maths_run();
  ASSERT_EQ(run.sine.size(), static_cast<std::size_t>(kSine));
  for (int i = 0; i < kSine; ++i) {
    const double exact = std::sin(i * 2.0 * M_PI / kSine);
    // Half and whole turns are 0 in the table; the host's pi leaves 1e-16 there.
    if (std::fabs(exact) < 1e-12) {
      // At i = 8192 the host's sine, as a float, lies hundreds of millions of ulps from 0, so the
      // ulp check could not pass.
      EXPECT_EQ(run.sine[i], 0.0f) << i;
    } else {
      EXPECT_LE(ulps(run.sine[i], static_cast<float>(exact)), 1) << i;
    }
  }
}

TEST(GameMaths, ArccosineAndArctangentTablesAreTruncatedUnits) {
  const MathsRun& run = maths_run();
  for (int j = 0; j + 2 < kAcos; ++j) {
    expect_truncated(kUnitsPerRadian * std::acos(2.0 * j / kSine - 1.0), run.acos[j], j, "acos");
  }
  // The last two entries are pinned apart from the loop: at index 16383 the formula gives about
  // 162.98, not 91.
  EXPECT_EQ(run.acos[kAcos - 2], 91);
  EXPECT_EQ(run.acos[kAcos - 1], 0);
  for (int j = 0; j + 1 < kAtan; ++j) {
    expect_truncated(kUnitsPerRadian * std::atan(j / 2048.0), run.atan[j], j, "atan");
  }
  // The shortened constant gives 8191.9997 here, which is more than 1e-4 from an integer and would
  // demand 8191, so the loop leaves this entry out.
  EXPECT_EQ(run.atan[kAtan - 1], 8192);
}

TEST(GameMaths, SdkFunctionsAreWithinTwoUlpOfTheHostLibrary) {
  const MathsRun& run = maths_run();
  // Angles are built in float, since the 2 ulp bound holds only for the same argument: near half a
  // turn the sine is as small as the rounding of x.
  const float step = 2.0f * 3.14159265358979323846f / kSine;
  for (int i = 0; i < kSine; ++i) {
    const float x = static_cast<float>(i) * step;
    EXPECT_LE(ulps(run.sdk_sine[i], sinf(x)), 2) << "sin " << i;
    EXPECT_LE(ulps(run.sdk_cosine[i], cosf(x)), 2) << "cos " << i;
  }
  for (int j = 0; j < kAcos; ++j) {
    const float v = static_cast<float>(j) / 8192.0f - 1.0f;
    EXPECT_LE(ulps(run.sdk_acos[j], acosf(v)), 2) << "acos " << j;
    EXPECT_LE(ulps(run.sdk_asin[j], asinf(v)), 2) << "asin " << j;
  }
  for (int j = 0; j < kAtan; ++j) {
    const float r = static_cast<float>(j) / 2048.0f;
    EXPECT_LE(ulps(run.sdk_atan[j], atanf(r)), 2) << "atan " << j;
    // As r goes from 0 to 1, y passes zero at j = 1024 and x at j = 1536, so three quadrants and
    // two axes are met.
    EXPECT_LE(ulps(run.sdk_atan2[j], atan2f(r - 0.5f, 0.75f - r)), 2) << "atan2 " << j;
    // Compared exactly, unlike the others: IEEE square roots are correctly rounded, and the
    // remainder of fmod is always representable.
    EXPECT_EQ(run.sdk_sqrt[j], sqrtf(r * 37.0f)) << "sqrt " << j;
    EXPECT_EQ(run.sdk_fmod[j], fmodf((r - 0.5f) * 1.0e9f, 0.75f + r)) << "fmod " << j;
  }
}

TEST(GameMaths, Atan2Angle16IsWithinFourUnitsOfTheArctangent) {
  const MathsRun& run = maths_run();
  for (int i = 0; i < kVectors; ++i) {
    const float x = run.inputs[2 * i];
    const float y = run.inputs[2 * i + 1];
    const double exact =
        std::atan2(static_cast<double>(y), static_cast<double>(x)) * 32768.0 / M_PI;
    double difference = std::fabs(run.angles[i] - exact);
    // Angles wrap at 65536: 32767 against -32767.5 differs by 65534.5, which is really 1.5.
    difference = std::min(difference, 65536.0 - difference);
    EXPECT_LE(difference, 4.0) << i << " (" << x << ", " << y << ")";
  }
}

// A case's expected word: an integer, compared exactly, or a float, within 2 ulp.
struct Word {
  u32 value;
  bool is_float;
};
// Negative results are written as two's complement words: 0xFFFFFF4C is -180.
Word I(u32 value) { return {value, false}; }
Word F(float value) { return {std::bit_cast<u32>(value), true}; }

TEST(GameMaths, CasesOfTheAnglesCurvesClampsWrapsAndBitArrays) {
  const MathsRun& run = maths_run();
  // The expected list reads run.sine[1], so an empty table must stop the test first.
  ASSERT_GT(run.sine.size(), 1u);
  // clang-format off
  const std::vector<Word> expected = {
      I(0), I(0x4000), I(0x8000), I(0xFFFFC000),                       // the axes
      I(0), I(9), I(3), I(4), I(5), I(5), I(2), I(8),                   // wraps; hi = lo gives lo
      I(180), I(170), I(180), I(0xFFFFFF4C), I(0xFFFFFF4D), I(0),       // degree wraps
      F(-169.75f),
      F(13.75f), F(16.09375f), F(18.474121f), F(19.767170f),
      F(16.09375f), F(18.474121f), F(19.767170f), F(0.0f),              // curve kinds 0-7
      F(20.0f), F(10.0f),                                               // the ends
      F(4.0f), F(0.3125f), F(5.0f), F(9.6875f), F(5.0f),                // ease; no room: linear
      I(1), I(10), I(0), F(2.0f),                                       // clamps, the float wrap
      I(0x0208), I(0x2D2), I(0),                                        // bit arrays
      I(0), I(32767), I(32767),                  // cosines past the table's ends, NaN
      F(1.0f), F(1.0f), F(run.sine[1])};                                // sine reads that wrap
  // clang-format on
  ASSERT_GE(run.result.size(), 4 + expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const u32 got = run.result[4 + i];
    if (expected[i].is_float) {
      EXPECT_LE(ulps(std::bit_cast<float>(got), std::bit_cast<float>(expected[i].value)), 2)
          << "case " << i;
    } else {
      EXPECT_EQ(got, expected[i].value) << "case " << i;
    }
  }
}

// Reads the rotation section's floats in order.
struct Reader {
  const std::vector<u32>& words;
  std::size_t at;
  // Each read advances the position, so the calls must follow the order of the guest's words; at()
  // throws past the end.
  float next() { return std::bit_cast<float>(words.at(at++)); }
  u32 word() { return words.at(at++); }
  std::vector<double> take(int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(next());
    return out;
  }
};

void expect_near(const std::vector<double>& got, const std::vector<double>& expected,
                 const char* what) {
  // Leaves only this helper on a size mismatch; the calling test goes on.
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i], expected[i], 1e-5) << what << " [" << i << "]";
  }
}

// A quaternion equals another up to its sign.
void expect_same_rotation(const std::vector<double>& a, const std::vector<double>& b) {
  // q and -q turn alike, so a negative dot product flips b: (0, 0, 0, 1) against (0, 0, 0, -1)
  // passes.
  const double sign = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] < 0 ? -1 : 1;
  expect_near(a, {sign * b[0], sign * b[1], sign * b[2], sign * b[3]}, "round trip");
}

using Matrix = std::vector<double>;  // 16 values in rows

Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix out(16, 0.0);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) out[4 * i + j] += a[4 * i + k] * b[4 * k + j];
    }
  }
  return out;
}

// The rotation about an axis for row vectors: the next axis turns toward the one after.
Matrix rotation(int axis, double angle) {
  Matrix m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // For axis 2, a is 0 and b is 1: row 0 becomes (cos, sin, 0), and a quarter turn takes x to y.
  const int a = (axis + 1) % 3;
  const int b = (axis + 2) % 3;
  m[4 * a + a] = std::cos(angle);
  m[4 * a + b] = std::sin(angle);
  m[4 * b + a] = -std::sin(angle);
  m[4 * b + b] = std::cos(angle);
  return m;
}

// Expects unit quaternions that are not parallel, as sin(angle) is a divisor. The arguments are
// copies because b is negated to take the shorter arc.
std::vector<double> slerp(std::vector<double> a, std::vector<double> b, double t) {
  double c = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  if (c < 0) {
    c = -c;
    for (double& v : b) v = -v;
  }
  const double angle = std::acos(c);
  const double w1 = std::sin((1 - t) * angle) / std::sin(angle);
  const double w2 = std::sin(t * angle) / std::sin(angle);
  return {w1 * a[0] + w2 * b[0], w1 * a[1] + w2 * b[1], w1 * a[2] + w2 * b[2],
          w1 * a[3] + w2 * b[3]};
}

TEST(GameMaths, QuaternionsRotationsAndFrames) {
  const MathsRun& run = maths_run();
  // The section is found by its marker word, so the number of cases before it may change; without
  // a marker, start ends at the size and the assertion stops the test.
  std::size_t start = 0;
  while (start < run.result.size() && run.result[start] != 0xF00D0000u) ++start;
  ASSERT_LT(start, run.result.size());
  Reader in{run.result, start + 1};
  const double r = std::sqrt(0.5);
  // Components are in x, y, z, w order with half angles: 90 degrees about Y puts sin 45 in y and
  // cos 45 in w.
  expect_near(in.take(4), {0, r, 0, r}, "rotation about Y by 90 degrees");
  for (int i = 0; i < 4; ++i) {
    // Read in a statement of its own, because the order in which function arguments are evaluated
    // is unspecified and two reads in one call could swap.
    const std::vector<double> unit = in.take(4);
    expect_same_rotation(in.take(4), unit);
  }
  // Only 0x4567 is not a multiple of four: 17767 gives (17767 + 2) / 4 = 4442, the step at 17768
  // units.
  const int angles[][3] = {{0x1234, 0x4567, 0x7ABC}, {0x8000, 0x100, 0xF000}, {0, 0, 0x8000}};
  for (const auto& a : angles) {
    // The sine table steps by four angle units: the angle read is the nearest step.
    const auto radians = [](int angle) { return ((angle & 0xFFFF) + 2) / 4 * 2 * M_PI / 16384; };
    // With row vectors the left factor acts first: Z, then Y, then X.
    const Matrix expected =
        multiply(rotation(2, radians(a[2])),
                 multiply(rotation(1, radians(a[1])), rotation(0, radians(a[0]))));
    const Matrix m = in.take(16);
    expect_near(m, expected, "rotations X, Y, Z");
    expect_near(in.take(16), m, "matrix round trip");
  }
  const std::vector<double> a = in.take(4);
  const std::vector<double> b = in.take(4);
  expect_near(a, {0, 0, std::sin(M_PI / 18), std::cos(M_PI / 18)}, "about Z by 20");
  expect_near(in.take(4), slerp(a, b, 0.25), "slerp");
  // cos 100 degrees is negative and the sign counts here, unlike in expect_same_rotation.
  expect_near(in.take(4), {std::sin(M_PI * 100 / 180), 0, 0, std::cos(M_PI * 100 / 180)},
              "product");
  expect_near(in.take(4), {0, 0, 0, 0}, "a zero quaternion stays zero");
  expect_near(in.take(3), {0, 1, 0}, "x about z by a quarter turn");
  expect_near(in.take(16), rotation(2, M_PI / 2), "rotation by 0x4000");
  expect_near(in.take(16), {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "basis");
  expect_near(in.take(16), {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
              "basis along the reference");
  expect_near(in.take(16), {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}, "steep basis");
  // The reads that follow do not depend on this word's value, so a wrong flag fails alone without
  // shifting them.
  EXPECT_EQ(in.word(), 1u);
  expect_near(in.take(3), {1, 0, 0}, "closest point");
  EXPECT_EQ(in.word(), 0u);
  EXPECT_EQ(in.word(), 1u);
  expect_near(in.take(3), {0, 0, 1}, "triangle normal");
  EXPECT_EQ(in.word(), 0u);
  expect_near(in.take(3), {0, 1, 0}, "flipped normal");
  expect_near(in.take(3), {0, 0, -1}, "x about y by a quarter turn");
  // (3, 4, 0): pitch atan2(4, 3); in the XZ plane angle 0.
  EXPECT_NEAR(static_cast<int32_t>(in.word()), std::atan2(4.0, 3.0) * 32768 / M_PI, 4);
  EXPECT_EQ(in.word(), 0u);
  // Yaw turns from x toward z: the height is 2 sin 45 and the level part, 2 cos 45, lies along z.
  expect_near(in.take(3), {0, 2 * r, 2 * r}, "direction of yaw 90, pitch 45, length 2");
}

}  // namespace
