// The effect signal table, listed and placed signals and the facing up vector, recompiled and
// under qemu-mipsel, against each entry's words and the placement and facing formulas.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "game_effect_signals_program_program.h"
#include "result_parts.h"
#include "support/guest_program_run.h"

namespace {

using effect_test::parts;
using kelprun::u32;

// kUnset is what a word reads when the program left it alone, so an untouched slot can be told
// from one that was sent as 0. N is -1 as a word.
constexpr u32 kUnset = 0xAAAAAAAAu, N = 0xFFFFFFFFu;
constexpr u32 kModel = 0x08A00000u;
// Target, code and owner, then D, I, F and V: 27 words. With the two leading words an entry takes
// 29, which has to equal the size of EntryReport.
constexpr std::size_t kContextWords = 3 + 3 + 6 + 3 + 12;  // words per entry after its two

// Floats travel as raw words. Comparing through b is exact to the bit, while f is for checks that
// need a tolerance.
float f(u32 w) { return std::bit_cast<float>(w); }
u32 b(float v) { return std::bit_cast<u32>(v); }

// One entry's report: consumed, heard, target, code, owner, D, D2, D3, I0-I3, I5, I10, F0-F2,
// V0-V3.
struct EntryReport {
  // The members are u32 throughout, so there is no padding and the 29 words can be copied straight
  // over them. Their order is the order in the log.
  u32 consumed, heard, target, code, owner, d[3], i[6], fl[3], v[4][3];
};

// Entry n starts at word 29 n, so entry 2 starts at word 58. Nothing here checks the range;
// check_table asserts the size first, and n may go up to 23.
EntryReport entry(const std::vector<u32>& p, std::size_t n) {
  const u32* w = p.data() + n * (2 + kContextWords);
  EntryReport r{};
  std::memcpy(&r, w, sizeof r);
  return r;
}

// The part holds 24 reports, the last one for an index past the table, and two closing words: 24 *
// 29 + 2 = 698. A failed ASSERT leaves only this function, so the other parts are still checked.
void check_table(const std::vector<u32>& p) {
  ASSERT_EQ(p.size(), 24 * (2 + kContextWords) + 2);
  const u32 consumed[] = {0, 1, 2, 3, 5, 4, 7, 5, 3, 8, 6, 6, 7, 2, 3, 3, 8, 11, 9, 9, 4, 4, 7};
  // Not being heard does not mean an empty report: entry 2 is 0 here, yet its code, F1 and I0 are
  // checked below as filled in.
  const bool always[] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0};
  for (std::size_t n = 0; n < 23; ++n) {
    const EntryReport r = entry(p, n);
    EXPECT_EQ(r.consumed, consumed[n]) << "entry " << n;
    EXPECT_EQ(r.heard, always[n] ? 1u : 0u) << "entry " << n << ": a node entry without a matrix sends nothing";
    EXPECT_EQ(r.code, 1117u) << n;
    EXPECT_EQ(r.target, n == 13 ? 104u : 40u) << n << ": a negative target is the owner's id";
  }
  const EntryReport past = entry(p, 23);
  EXPECT_EQ(past.consumed, N) << "past the table: the script stops";
  EXPECT_EQ(past.code, kUnset);
  EXPECT_EQ(entry(p, 0).d[0], kModel) << "entry 0 sends its data, null or not";
  const EntryReport e2 = entry(p, 2);
  EXPECT_EQ(e2.fl[0], kUnset) << "entry 2 leaves F0";
  EXPECT_EQ(e2.fl[1], b(1.5f));
  EXPECT_EQ(e2.i[0], 3u);
  const EntryReport e12 = entry(p, 12);
  EXPECT_EQ(e12.i[5], 3u) << "entry 12's node goes to I10";
  EXPECT_EQ(e12.i[0], 9u);
  EXPECT_EQ(e12.fl[2], 0x4000u);
  // F2 keeps 2.9 as a float while I2 gets the whole number 2. I3 is an integer slot that carries
  // the bits of 8.5 unconverted.
  const EntryReport e18 = entry(p, 18);
  EXPECT_EQ(e18.fl[2], b(2.9f));
  EXPECT_EQ(e18.i[2], 2u) << "2.9 truncated";
  EXPECT_EQ(e18.i[3], b(8.5f));
  // The two-node direction: a yaw of 0x4000 on the mirrored owner is 0xC000, so the first
  // angle is 0 and the second -(0x100 + 0x4000).
  const EntryReport e6 = entry(p, 6);
  EXPECT_EQ(e6.i[0], 3u);
  EXPECT_EQ(e6.i[1], 9u);
  EXPECT_EQ((std::array<u32, 3>{e6.v[2][0], e6.v[2][1], e6.v[2][2]}), (std::array<u32, 3>{b(1.5f), b(2.5f), b(3.5f)}));
  // Angles count 65536 to a full turn, so 0x4100 is 91.40625 degrees. The expected direction is
  // then about (-0.0245, -0.9997, 0), and a wrong sign of the angle would show in the second
  // component.
  const double pitch = -(0x100 + 0x4000) * 2 * M_PI / 65536;
  EXPECT_NEAR(f(e6.v[3][0]), std::cos(pitch), 1e-3);
  EXPECT_NEAR(f(e6.v[3][1]), std::sin(pitch), 1e-3);
  EXPECT_NEAR(f(e6.v[3][2]), 0.0, 1e-3);
  EXPECT_EQ(e6.v[0][0], kUnset) << "no node matrix: V0 as it was";
  EXPECT_EQ(p[p.size() - 2], 0u) << "a reserved entry continues after its word";
  EXPECT_EQ(p.back(), 0u) << "past the reserved table: null";
}

// Comparing whole vectors checks the length too, so no size assertion is needed. The final 2 is
// the count for the limit of 0.
void check_lists(const std::vector<u32>& p) {
  EXPECT_EQ(p, (std::vector<u32>{1, 52, 0, 11, 12, b(1.5f), b(2.5f), b(3.5f), b(4.5f), 2}))
      << "the hit spot reaches one claiming listener; a limit of 0 reaches both";
}

using Mat = std::array<float, 16>;

// A record is 18 words: the answer, one more word, then the matrix. Matrix 2 therefore starts at
// word 38. The caller must have checked the size.
Mat matrix(const std::vector<u32>& p, std::size_t n) {
  Mat m{};
  for (std::size_t i = 0; i < 16; ++i) m[i] = f(p[n * 18 + 2 + i]);
  return m;
}

// Inside this function b is the second matrix and hides the bit-cast helper of the same name.
void near(const Mat& a, const Mat& b, const char* what) {
  for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << what << " element " << i;
}

void check_placed(const std::vector<u32>& p) {
  ASSERT_EQ(p.size(), 6 * 18 + 12);
  const Mat identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (std::size_t n = 0; n < 6; ++n) {
    EXPECT_EQ(p[n * 18], 5u) << "the listener's answer";
    EXPECT_EQ(p[n * 18 + 1], 1u);
  }
  near(matrix(p, 0), identity, "a mirror without an order");
  near(matrix(p, 3), identity, "order 7 turns nothing");
  near(matrix(p, 5), identity, "flags -1");
  const Mat turned = matrix(p, 1);
  // Either sign passes here. The matrices expected for records 2 and 4 are built from this
  // measured one, so they show what mirroring and the base change, whichever way the turn goes.
  EXPECT_NEAR(std::fabs(turned[6]), 1.0, 1e-6) << "90 degrees about X";
  Mat mirrored = turned;
  // Elements 0, 4, 8 and 12 are the x components of the three axes and of the translation. A
  // negated 0 becomes -0, which the tolerance accepts.
  for (std::size_t r = 0; r < 4; ++r) mirrored[4 * r] = -mirrored[4 * r];
  near(matrix(p, 2), mirrored, "mirrored in x");
  Mat based = turned;
  // The base doubles the three axis rows, elements 0 to 11. The z mirror then negates elements 2,
  // 6, 10 and 14, and clearing the translation comes last, so element 14 ends as 0.
  for (std::size_t i = 0; i < 12; ++i) based[i] *= 2;
  for (std::size_t r = 0; r < 4; ++r) based[4 * r + 2] = -based[4 * r + 2];
  based[12] = based[13] = based[14] = 0;
  near(matrix(p, 4), based, "over the base, its translation cleared, mirrored in z");
  const u32* w = p.data() + 6 * 18;
  EXPECT_EQ((std::vector<u32>(w, w + 12)), (std::vector<u32>{N, 12, 16, 20, 21, b(1.25f), b(3), b(1), b(5), b(90), 1200, 8}));
}

// u = (-y / (s x), s, -y / (s z)), s = |(x, z)|, turned about the direction by -roll.
std::array<double, 3> face_up(std::array<double, 3> d, double roll_degrees) {
  // The formula divides by x, z and s, so none of them may be 0. For (0.3, 0.4, 0.866), s is about
  // 0.9165 and u about (-1.455, 0.917, -0.504) before the turn.
  const double s = std::sqrt(d[2] * d[2] + d[0] * d[0]);
  std::array<double, 3> u = {-d[1] / (s * d[0]), s, -d[1] / (s * d[2])};
  const double r = -roll_degrees * M_PI / 180, c = std::cos(r), sn = std::sin(r), k = 1 - c;
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double nx = d[0] / len, ny = d[1] / len, nz = d[2] / len;
  // This is the axis-angle rotation laid out for a row vector on the left, which is why the sine
  // terms have the opposite signs to the column form. With a roll of 0 it is the identity and only
  // the scaling to unit length remains.
  const double m[3][3] = {{c + k * nx * nx, k * nx * ny + nz * sn, k * nx * nz - ny * sn},
                          {k * nx * ny - nz * sn, c + k * ny * ny, k * ny * nz + nx * sn},
                          {k * nx * nz + ny * sn, k * ny * nz - nx * sn, c + k * nz * nz}};
  std::array<double, 3> out{};
  for (int j = 0; j < 3; ++j) out[j] = u[0] * m[0][j] + u[1] * m[1][j] + u[2] * m[2][j];
  const double l = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
  for (double& v : out) v /= l;
  return out;
}

void check_face_up(const std::vector<u32>& p) {
  ASSERT_EQ(p.size(), 12u);
  const double rolls[] = {0, 90};
  for (int i = 0; i < 2; ++i) {
    // The float literals are widened to double, so the model starts from the single-precision
    // values and not from the nearest doubles to 0.3, 0.4 and 0.866.
    const auto want = face_up({0.3f, 0.4f, 0.866f}, rolls[i]);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(f(p[3 * i + k]), want[k], 1e-4) << "roll " << rolls[i] << " axis " << k;
  }
  // The formula cannot supply a value here, since along an axis it would divide by 0. The two
  // results are compared with each other instead.
  EXPECT_EQ((std::vector<u32>(p.begin() + 6, p.begin() + 9)), (std::vector<u32>(p.begin() + 9, p.end())))
      << "along an axis: the view's up for the point";
}

// Bone b's world matrix lies at (10 b, 0, 0), its node's stored one at (0, 10 b, 0); nodes 7,
// 5, 3, 20, 14, 10 are bones 0-5, node 17 has none.
void check_hit_nodes(const std::vector<u32>& p) {
  // Seven search answers, ten pairs of node and mode, three signals of nine words and three words
  // for the missing fighter: 57 in all.
  ASSERT_EQ(p.size(), 7 + 20 + 3 * 9 + 3u);
  EXPECT_EQ((std::vector<u32>(p.begin(), p.begin() + 7)), (std::vector<u32>{7, 7, 20, 14, 10, 0, N}))
      << "the refreshed matrices decide; equals give the first listed; none within 99999 gives 0; no fighter -1";
  struct Rule {
    const char* what;
    u32 node, mode;
  };
  // Node and mode are settled separately. In the last two rows the status bit makes the mode 2
  // both times, but the node still drops to 0 when both action bits are set.
  const Rule rules[] = {{"a character with a body node", 150, 1},
                        {"character 25 in variant 0", 150, 0},
                        {"character 25 in variant 1", 150, 1},
                        {"character 3", 150, 0},
                        {"character 73", 150, 0},
                        {"no stored body matrix", 0, 0},
                        {"one of the two action bits", 150, 1},
                        {"both action bits", 0, 0},
                        {"status word 3 bit 4 over character 3", 150, 2},
                        {"status word 3 bit 4 over both action bits", 0, 2}};
  for (std::size_t i = 0; i < std::size(rules); ++i) {
    EXPECT_EQ(p[7 + 2 * i], rules[i].node) << rules[i].what;
    EXPECT_EQ(p[8 + 2 * i], rules[i].mode) << rules[i].what;
  }
  const u32* signals = p.data() + 27;
  // The test cannot know the fighter's address beforehand, so it takes the one in the first
  // signal, makes sure it was written, and requires the same in all three.
  const u32 fighter = p[27 + 3];
  EXPECT_NE(fighter, kUnset);
  // V7 is expected at (0, 30, 0), the stored place of bone 3, which is node 20. It stays there
  // even in the two signals whose own node is 150.
  const u32 node_mode[3][2] = {{150, 1}, {20, 2}, {150, 0}};
  for (int i = 0; i < 3; ++i) {
    const u32* w = signals + 9 * i;
    EXPECT_EQ((std::vector<u32>(w, w + 9)),
              (std::vector<u32>{1, 47, 0, fighter, node_mode[i][0], node_mode[i][1], b(0.0f), b(30.0f), b(0.0f)}))
        << "signal " << i << ": one listener, V7 the nearest node's stored place whatever the mode";
  }
  EXPECT_EQ((std::vector<u32>(p.end() - 3, p.end())), (std::vector<u32>{0, 0, kUnset})) << "no fighter: nothing sent";
}

// Bone 1 (node 5) lies at (10, 0, 0) in the world and (0, 0, 5) locally; the one-block form's
// points are (1, 2, 3) and (4, 5, 6), the two-block form's (7, 8, 9) and (-1, -2, -3).
void check_placed_blocks(const std::vector<u32>& p) {
  // Twelve cases of ten words, then two dumps of 21: ten integers I12-I21, the pair I25 and F11,
  // and three vectors.
  constexpr std::size_t kCaseWords = 10, kCases = 12, kWordsEach = 10 + 2 + 9;
  ASSERT_EQ(p.size(), kCases * kCaseWords + 2 * kWordsEach);
  struct Want {
    const char* what;
    u32 target;
    std::array<float, 6> points;  // position, then V8; all 0 when nothing is sent
  };
  // The offset moves both points. The world matrix adds 10 to x, so (1, 2, 3) becomes (11, 2, 3);
  // the local one adds 5 to z, so the two-block (-1, -2, -3) becomes (-1, -2, 2). On the ground
  // both heights are replaced by 0.1.
  const Want wants[] = {
      {"no node asked for: the points as written, the owner's id", 102, {1, 2, 3, 4, 5, 6}},
      {"carried by the node's world matrix", 0, {11, 2, 3, 14, 5, 6}},
      {"carried by its local matrix", 0, {1, 2, 8, 4, 5, 11}},
      {"two blocks: the local matrix, the points' block", 0, {7, 8, 14, -1, -2, 2}},
      {"the node's position added", 0, {11, 2, 3, 14, 5, 6}},
      {"on the ground", 0, {1, 0.1f, 3, 4, 0.1f, 6}},
      {"the opponent's model", 0, {11, 2, 3, 14, 5, 6}},
      {"one block: the opponent's position", 0, {11, 2, 3, 14, 5, 6}},
      {"two blocks: that flag keeps the owner's own model, which is missing", kUnset, {}},
      {"a model given", 0, {11, 2, 3, 14, 5, 6}},
      {"a node without a bone", kUnset, {}},
      {"no fighter", N, {1, 2, 3, 4, 5, 6}},
  };
  for (std::size_t n = 0; n < kCases; ++n) {
    const u32* w = p.data() + n * kCaseWords;
    const Want& want = wants[n];
    // kUnset as the target marks a case where nothing is sent, and its points are then ignored.
    // The case without a fighter has target -1, which is a different value, so it counts as sent.
    const bool sent = want.target != kUnset;
    EXPECT_EQ(w[0], sent ? 5u : 0u) << want.what << ": the listener's answer";
    EXPECT_EQ(w[1], sent ? 1u : 0u) << want.what;
    EXPECT_EQ(w[2], want.target) << want.what;
    EXPECT_EQ(w[3], sent ? 1300u : kUnset) << want.what;
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(w[4 + k], sent ? b(want.points[k]) : kUnset) << want.what << " word " << k;
    }
  }
  const auto halves = [](std::initializer_list<float> v) {
    std::vector<u32> out;
    for (const float x : v) out.push_back(b(x));
    return out;
  };
  std::vector<u32> one = {0x101, 0x100, 0x111, 0x106, 0x117, 0x118, 0x119, 0x11A, 0x11B, 0x115, 0, b(2.25f)};
  for (const u32 x : halves({-4, -5, -6, 7.5f, 8.5f, 9.5f, 10, 20, 30})) one.push_back(x);
  const u32* words = p.data() + kCases * kCaseWords;
  EXPECT_EQ(std::vector<u32>(words, words + kWordsEach), one) << "I12-I21, I25, F11, V5, V6 and V9 of one block";
  // The layout is that of the one-block list, but the numbers all differ except I25, so a read
  // from the wrong block layout would show.
  std::vector<u32> two = {0x201, 0x200, 0x20A, 0x203, 0x210, 0x211, 0x212, 0x213, 0x214, 0x20E, 0, b(15.5f)};
  for (const u32 x : halves({7.5f, 8.5f, 9.5f, 11.5f, 12.5f, 13.5f, 4.5f, 5.5f, 6.5f})) two.push_back(x);
  EXPECT_EQ(std::vector<u32>(words + kWordsEach, words + 2 * kWordsEach), two) << "and of two blocks";
}

// The stop reason is asserted before the result is read, and the number of parts before they are
// indexed. The formulas are applied to the recompiled run only; qemu's words must then equal that
// log bit for bit, floats included, which carries the checks over to it.
TEST(GameEffectSignals, RecompiledAsTheModelsAndQemuAsRecompiled) {
  const auto run = test_support::run_recompiled(game_effect_signals_program_program(), test_support::install_game_program_services);
  ASSERT_EQ(run.stop_reason, test_support::kThreadReturned);
  const std::vector<u32> log = test_support::result_words(run.result);
  const auto got = parts(log);
  ASSERT_EQ(got.size(), 7u);
  check_table(got[0]);
  check_lists(got[1]);
  check_placed(got[2]);
  check_face_up(got[3]);
  check_hit_nodes(got[4]);
  check_placed_blocks(got[5]);
  const std::vector<u32> qemu = test_support::result_words(
      test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_EFFECT_SIGNALS_PROGRAM_LINUX_ELF));
  EXPECT_EQ(qemu, log);
}

}  // namespace
