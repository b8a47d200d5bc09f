// The effects' splines, look-ups and screen helpers, recompiled and under qemu-mipsel, against
// a double-precision curve model, the stage table, the projection's formula and the GE's
// command words.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "game_effect_helpers_program_program.h"
#include "result_parts.h"
#include "support/guest_program_run.h"

namespace {

using effect_test::parts;
using kelprun::u32;
using Vec = std::array<double, 3>;

constexpr int kSamples = 4;
// No coordinate is -9, so a slot holding the -9 filler cannot pass for a computed point.
const std::vector<Vec> kPoints = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, -1, 2}, {6, 0, -2}};

// Catmull-Rom weights, which sum to 1, so t = 0 gives p1 and t = 1 gives p2. At t = 0.5 they are
// -0.0625, 0.5625, 0.5625 and -0.0625.
Vec blend(double t, const Vec& p0, const Vec& p1, const Vec& p2, const Vec& p3) {
  const double t2 = t * t, t3 = t2 * t;
  const double w[4] = {-0.5 * t3 + t2 - 0.5 * t, 1.5 * t3 - 2.5 * t2 + 1, -1.5 * t3 + 2 * t2 + 0.5 * t, 0.5 * t3 - 0.5 * t2};
  Vec out{};
  for (int k = 0; k < 3; ++k) out[k] = w[0] * p0[k] + w[1] * p1[k] + w[2] * p2[k] + w[3] * p3[k];
  return out;
}

// Walks the first n control points, four samples to a segment, and adds the last point once: 5
// points give 17 samples, 2 give 5. Clamping the index repeats an end point where a segment has no
// neighbour, so the first segment blends p0, p0, p1, p2.
std::vector<Vec> curve(int n) {
  auto at = [n](int i) { return kPoints[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]; };
  std::vector<Vec> out;
  for (int s = 0; s + 1 < n; ++s) {
    for (int j = 0; j < kSamples; ++j) out.push_back(blend(double(j) / kSamples, at(s - 1), at(s), at(s + 1), at(s + 2)));
  }
  out.push_back(kPoints[static_cast<std::size_t>(n - 1)]);
  return out;
}

// Thirteen expected vectors: eight positions along the five-point curve, some on a control point
// and some between two, then five slots that must still hold -9.
std::vector<Vec> single_points() {
  const auto& p = kPoints;
  const Vec untouched = {-9, -9, -9};
  return {p[0], blend(0.5, p[0], p[0], p[1], p[2]), p[1], blend(0.25, p[0], p[1], p[2], p[3]),
          blend(2.0 / 3, p[1], p[2], p[3], p[4]), p[3], blend(0.75, p[2], p[3], p[4], p[4]), p[4],
          untouched, untouched, untouched, untouched, untouched};
}

float f(u32 bits) { return std::bit_cast<float>(bits); }

void check_splines(const std::vector<u32>& got) {
  std::vector<Vec> want = curve(5);
  for (const Vec& v : curve(2)) want.push_back(v);
  for (const Vec& v : single_points()) want.push_back(v);
  // The log holds 17 + 5 + 13 = 35 points of three floats, 105 words. The assert stops the test
  // before a short log is indexed out of range.
  ASSERT_EQ(got.size(), want.size() * 3);
  for (std::size_t i = 0; i < want.size(); ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(f(got[3 * i + k]), want[i][k], 1e-5) << "point " << i << " axis " << k;
  }
  // The ends of the first and last segments are the control points exactly.
  EXPECT_EQ(f(got[3 * (4 * kSamples)]), 6.0f);
  // Skips the 17 and 5 curve samples and seven single points, landing on point 29, which is the
  // last control point with x = 6.
  EXPECT_EQ(f(got[3 * (4 * kSamples + 1 + kSamples + 1 + 7)]), 6.0f);
}

void check_projection(const std::vector<u32>& got) {
  // 240 + 480 x / (2 w), 136 - 272 y / (2 w), over 512; u at most 0.95; w = 0 the centre.
  const double want[][2] = {{240, 136}, {360, 102}, {300, 170}, {480, 136}, {492, 136}, {240, 136}};
  ASSERT_EQ(got.size(), 12u);
  for (std::size_t i = 0; i < 6; ++i) {
    // The cap applies to u after the division: 492 / 512 is about 0.961 and becomes 0.95, while
    // 480 / 512 = 0.9375 passes unchanged.
    EXPECT_NEAR(f(got[2 * i]), std::min(want[i][0] / 512, 0.95), 1e-6) << "u of point " << i;
    EXPECT_NEAR(f(got[2 * i + 1]), want[i][1] / 512, 1e-6) << "v of point " << i;
  }
  EXPECT_EQ(f(got[6]), 0.9375f) << "the right edge";
  EXPECT_EQ(f(got[8]), 0.95f) << "past x = 486.4";
}

void check_screen_texture(const std::vector<u32>& got) {
  ASSERT_FALSE(got.empty());
  // The first word is the list's length and the last is a separate state word, so both are cut off
  // before the search.
  const std::vector<u32> list(got.begin() + 1, got.end() - 1);
  ASSERT_EQ(list.size(), got[0]);
  // Looks for a word anywhere in the list, so these checks fix which commands are sent but not
  // their order.
  auto has = [&list](u32 word) { return std::find(list.begin(), list.end(), word) != list.end(); };
  EXPECT_TRUE(has(0x483F8000u) && has(0x493F8000u)) << "scale 1, 1";
  EXPECT_TRUE(has(0x4A000000u) && has(0x4B000000u)) << "offset 0, 0";
  EXPECT_TRUE(has(0x1E000001u)) << "texturing on";
  EXPECT_TRUE(has(0xC2000000u) && has(0xC3000003u)) << "the buffer's format, no levels, not swizzled";
  EXPECT_TRUE(has(0xC9000000u)) << "modulate, colour only";
  EXPECT_TRUE(has(0xC7000101u)) << "clamped both ways";
  EXPECT_TRUE(has(0xA0088000u) && has(0xA8040200u) && has(0xB8000909u)) << "level 0: the buffer, 512 wide and high";
  EXPECT_EQ(got.back() & 0xC0u, 0xC0u) << "the cache's texture function and wrap marked";
}

// The environment colour without its alpha byte, the vertex type and array once, then one
// primitive word per strip; a repeat count of 0 writes nothing.
void check_repeated_draw(const std::vector<u32>& got) {
  ASSERT_GE(got.size(), 2u);
  const u32 vertices = got.back();
  const std::vector<u32> list(got.begin() + 1, got.end() - 1);
  ASSERT_EQ(list.size(), got[0]);
  // The GE takes an address in two words: bits 24 to 27 go into the base command, the low 24 into
  // the vertex command. An address of 0x08912340 gives 0x10080000 and 0x01912340. Each 0x04040004
  // draws a triangle strip of four vertices.
  const std::vector<u32> want = {0xCA345678u, 0x1200011Cu, 0x10000000u | ((vertices >> 8) & 0xF0000u),
                                 0x01000000u | (vertices & 0xFFFFFFu), 0x04040004u, 0x04040004u, 0x04040004u};
  // Compares the whole list, so order and repeat count matter here.
  EXPECT_EQ(list, want);
}

TEST(GameEffectHelpers, RecompiledAsTheModelsAndQemuAsRecompiled) {
  const auto run = test_support::run_recompiled(game_effect_helpers_program_program(), {});
  ASSERT_EQ(run.stop_reason, test_support::kThreadReturned);
  const std::vector<u32> log = test_support::result_words(run.result);
  const auto got = parts(log);
  ASSERT_EQ(got.size(), 6u);
  check_splines(got[0]);
  EXPECT_EQ(got[1], (std::vector<u32>{0xffffd2a0, 0xffcdbacd, 0xffffffff, 0xfffff0be, 0xff4669c8, 0xffffffff,
                                      0xffffffff, 0xffffffff, 0xffffffff, 0xfffff0be, 0x3F800000, 0x3F800000,
                                      0x3F800000, 0x3F800000, 0x3F800000}))
      << "no stage: 1; the plain word: 0; 53: 3; ids the table lacks: 0; characters: 1.0";
  check_projection(got[2]);
  check_screen_texture(got[3]);
  check_repeated_draw(got[4]);
  // The models above allow small tolerances, but this comparison is word for word: qemu must
  // reproduce every logged bit of the recompiled run.
  const std::vector<u32> qemu = test_support::result_words(
      test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_EFFECT_HELPERS_PROGRAM_LINUX_ELF));
  EXPECT_EQ(qemu, log);
}

}  // namespace
