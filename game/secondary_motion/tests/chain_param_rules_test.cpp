// The extra-joint rule kinds, recompiled: each rule's targets against the rule evaluated here
// in single precision in the written order, with constants typed from the rule table.
#include <gtest/gtest.h>

#include <cmath>

#include "chain_rule_guest.h"

namespace chain_rule_test {
namespace {

// Joint numbers of the two legs. In the tables below, extras 34 and 32 are driven by 16, and
// extras 35 and 33 by 19.
constexpr int kL = 16, kR = 19;

// Each test seeds source and target joints in the guest, runs one rule by number, and compares the
// target pose with a value worked out in the test. A target seeded with state 1 is expected to
// come back with state 2.
class ChainParamRulesTest : public ::testing::Test {
 protected:
  RuleGuest guest;

  void SetUp() override { guest.clear(); }

  // Reads the joints (state 1) with the given angles and a recognisable translation.
  void read(int joint, float rx, float ry, float rz, float tx = 0.25f) {
    // The three translation components differ, so a component that the rule should leave alone can
    // be told from one that was overwritten or swapped. Tests pass another tx where the target's
    // own value must stand out or decides the branch.
    guest.put(joint, Pose{1, {tx, 0.5f, 0.75f}, {rx, ry, rz}});
  }
  void legs(float arx, float ary, float arz, float brx, float bry, float brz) {
    read(kL, arx, ary, arz);
    read(kR, brx, bry, brz);
  }
};

// Floats are compared through bits() rather than with a tolerance, so expected expressions must
// keep the rule's order of operations and its float constants. Regrouping a sum or using a double
// literal can change the last bit and fail the test.
void expect_same(const Pose& got, const Pose& want, const std::string& what) {
  EXPECT_EQ(got.state, want.state) << what;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(bits(got.t[k]), bits(want.t[k])) << what << " t" << k << ": " << got.t[k] << " vs " << want.t[k];
    EXPECT_EQ(bits(got.r[k]), bits(want.r[k])) << what << " r" << k << ": " << got.r[k] << " vs " << want.r[k];
  }
}

struct Angles {
  float rx, ry, rz;
};
// Around |rz| = |ry| (the arm's choice), signs and zero.
const Angles kArmSources[] = {{10, 20, -30}, {5, -40, 40}, {-3, 300, -100}, {0, 0, 0}, {7, -0.5f, 0.25f}};

// P is the tx at rest, K the divisor for the larger of |ry| and |rz|, L the divisor for ty, and a,
// b, c divide the three angles. For rule 1, joint 30 and source {10, 20, -30}: tx = 1.243 - 30/400
// = 1.168, ty = -30/700, and the angles are 2.5, 10 and -30/1.75.
struct ArmCase {
  int rule, target, source;
  float P, K, L;  // L 0: ty as read
  float a, b, c;
};
// Typed from the rule table: defaults, changed divisors, the 1.244 of R1 and R57, no ty.
const ArmCase kArms[] = {
    {1, 30, 9, 1.243f, 400, 700, 4, 2, 1.75f},   {1, 31, 13, 1.244f, 400, 700, 4, 2, 1.75f},
    {2, 31, 13, 1.231f, 500, 700, 4, 2, 1.7f},   {7, 31, 13, 0.942f, 400, 1000, 4, 2, 1.75f},
    {42, 30, 9, 1.243f, 700, 700, 4, 2, 1.75f},  {42, 31, 13, 1.243f, 500, 700, 4, 2, 1.7f},
    {44, 30, 9, 1.35f, 300, 1000, 4, 1.25f, 1.75f}, {44, 31, 13, 1.35f, 300, 1000, 4, 1.25f, 1.7f},
    {50, 30, 9, 0.86f, 230, 1000, 4, 2, 1.7f},   {54, 31, 13, 1.405f, 500, 700, 4, 1.5f, 1.5f},
    {57, 31, 13, 1.244f, 500, 700, 4, 2, 1.7f},  {60, 30, 9, 1.612f, 400, 0, 4, 2, 1.75f},
    {60, 31, 13, 1.612f, 400, 1000, 4, 2, 1.7f}, {61, 30, 9, 1.5f, 200, 0, 4, 2, 1.75f},
    {63, 31, 13, 1.612f, 400, 1000, 4, 2, 1.7f}, {70, 30, 9, 5.88f, 550, 600, 4, 1.2f, 2.5f},
    {71, 31, 13, 2.076f, 500, 700, 4, 4, 2.5f},  {72, 31, 13, 14.856f, 300, 600, 4, 2, 1.75f},
};

TEST_F(ChainParamRulesTest, UpperArmExtrasFollowTheirArmsAsTyped) {
  for (const ArmCase& c : kArms) {
    for (const Angles& s : kArmSources) {
      // Cleared for each pair, because the previous run left its target in state 2 and its source
      // angles in place.
      guest.clear();
      read(c.source, s.rx, s.ry, s.rz);
      // The target's own angles 1, 2, 3 must not show up in the result, since all three are
      // replaced from the source.
      read(c.target, 1, 2, 3);
      guest.run(c.rule);
      Pose want{2, {0.25f, 0.5f, 0.75f}, {}};
      // On a tie, as with {5, -40, 40}, either branch gives 40, so only the magnitude matters
      // here.
      const float m = std::fabs(s.rz) > std::fabs(s.ry) ? std::fabs(s.rz) : std::fabs(s.ry);
      want.t[0] = c.P + m / -c.K;
      // Without an L the expected ty stays at the 0.5 that read() stored, and the check also
      // avoids a division by zero.
      if (c.L != 0) want.t[1] = s.rz / c.L;
      want.r[0] = s.rx / c.a;
      want.r[1] = s.ry / c.b;
      want.r[2] = s.rz / c.c;
      expect_same(guest.get(c.target), want, "R" + std::to_string(c.rule) + " joint " + std::to_string(c.target));
    }
  }
}

// tx is (|ry| + |rz|) / D - O, and V replaces it once it exceeds C. V need not equal C: rule 1
// follows the angles up to 0.6 and then jumps to 0.672. For rule 71, C and V are both -O, so tx
// stays at -0.574 for any angles.
struct LegCase {
  int rule, target, source;
  float D, O, C, V, a, b, c;
};
const LegCase kLegs[] = {
    {1, 34, 16, 200, 0.6f, 0.6f, 0.672f, 3, 2, 3},    {3, 35, 19, 200, 0.542f, 0.542f, 0.542f, 3, 2, 3},
    {3, 34, 16, 400, 0.542f, 0.542f, 0.542f, 3, 2, 3}, {22, 34, 16, 150, 0.583f, 0.511f, 0.511f, 2, 2, 2},
    {43, 34, 16, 150, 0.504f, 0.504f, 0.504f, 3, 2, 2}, {43, 35, 19, 400, 0.504f, 0.504f, 0.504f, 3, 2, 3},
    {52, 33, 19, 200, 0.6f, 0.6f, 0.672f, 3, 2, 3},    {60, 35, 19, 200, 0.672f, 0.672f, 0.672f, 3, 2, 3},
    {68, 34, 16, 400, 0.589f, 0.555f, 0.589f, 2, 2, 2}, {71, 32, 16, 150, 0.574f, -0.574f, -0.574f, 2, 2, 2},
    {58, 35, 19, 200, 1.01f, 1.01f, 1.01f, 3, 2, 3},    {21, 34, 16, 400, 0.511f, 0.511f, 0.511f, 2, 2, 2},
};

TEST_F(ChainParamRulesTest, UpperLegExtrasAroundTheirLimitAsTyped) {
  for (const LegCase& c : kLegs) {
    // |ry| + |rz| below, at and above D * (O + C), where x passes C; signs mixed.
    const float edge = c.D * (c.O + c.C);
    // For rule 1 the edge is 200 * (0.6 + 0.6) = 240. A sum of 239 gives 0.595 and is kept, while
    // 241 gives 0.605 and becomes 0.672. At the edge itself float rounding picks the side, which
    // is why the expected value makes the same comparison. Where the edge is 0, edge - 1 is
    // negative, but the absolute values below turn it into a sum of 1.
    for (float sum : {0.0f, edge - 1, edge, edge + 1, edge * 3}) {
      for (float sign : {1.0f, -1.0f}) {
        guest.clear();
        // ry takes a quarter of the sum and rz three quarters with the opposite sign. Adding them
        // without absolute values would give half the sum in magnitude, so a signed rule cannot
        // pass for this one.
        const Angles s{sign * 9, sign * 0.25f * sum, -sign * 0.75f * sum};
        read(c.source, s.rx, s.ry, s.rz);
        // The target starts at tx -4, below every value the rules may give, so a tx left unwritten
        // fails the comparison.
        read(c.target, 1, 2, 3, -4);
        guest.run(c.rule);
        const float x = (std::fabs(s.ry) + std::fabs(s.rz)) / c.D - c.O;
        const Pose want{2, {x > c.C ? c.V : x, 0.5f, 0.75f}, {s.rx / c.a, s.ry / c.b, s.rz / c.c}};
        expect_same(guest.get(c.target), want, "R" + std::to_string(c.rule) + " sum " + std::to_string(sum));
        // The sum of magnitudes is never negative and no V in the table lies below -O, so -O is
        // the lower bound, reached when both angles are zero.
        EXPECT_GE(guest.get(c.target).t[0], -c.O);
      }
    }
  }
}

// Rules 51 and 73 give both extras a fixed tx whatever the legs do. Only tx is checked here; state
// and angles are not.
TEST_F(ChainParamRulesTest, SomeCharactersKeepTheirLegExtrasStill) {
  for (auto [rule, tx] : {std::pair{51, -0.291f}, std::pair{73, -0.446f}}) {
    for (const Angles& s : kArmSources) {
      guest.clear();
      read(kL, s.rx, s.ry, s.rz);
      // The right leg gets the same numbers in another order, with ry scaled by 40, so the legs
      // differ and large angles are covered: {10, 20, -30} becomes {30, 400, 20}.
      read(kR, -s.rz, s.rx * 40, s.ry);
      read(34, 0, 0, 0, 3);
      read(35, 0, 0, 0, 3);
      guest.run(rule);
      EXPECT_EQ(bits(guest.get(34).t[0]), bits(tx)) << rule;
      EXPECT_EQ(bits(guest.get(35).t[0]), bits(tx)) << rule;
    }
  }
}

// Here the angles are added with their signs: s = (ry + rz) / D, and tx is s - O while s is above
// -O, otherwise -O, with O as the upper limit. For rule 66 a sum of -198 gives -0.495 - 0.5 =
// -0.995, while -200 gives -0.5.
TEST_F(ChainParamRulesTest, SignedLegExtrasOfCharacter73) {
  struct Case {
    int rule, target;
    float D, O;
  };
  for (const Case& c : {Case{66, 34, 400, 0.5f}, Case{66, 35, 400, 0.5f}, Case{67, 34, 350, 0.576f},
                        Case{67, 35, 400, 0.576f}}) {
    const float edge = -c.O * c.D;  // ry + rz where s passes -O
    // The sums bracket both comparisons: three around -O * D, then 0 and its mirror image, then 2
    // * O * D, where tx reaches O, and a little beyond. For rule 66 that last pair is 400 and 403,
    // and both end at 0.5.
    for (float sum : {edge - 2, edge, edge + 2, 0.0f, -edge, c.D * 2 * c.O, c.D * 2 * c.O + 3}) {
      guest.clear();
      // rz is a constant -10 and ry makes up for it, so a rule that used ry alone would be off by
      // 10 / D.
      read(c.target == 34 ? kL : kR, 6, sum + 10, -10);
      read(c.target, 0, 0, 0);
      guest.run(c.rule);
      // Adds 10 and then -10 again instead of using sum directly, to go through the same float
      // steps as ry + rz in the rule.
      const float s = (sum + 10 + -10.0f) / c.D;
      const float x = s > -c.O ? s - c.O : -c.O;
      const Pose want{2, {x > c.O ? c.O : x, 0.5f, 0.75f}, {6.0f / 3, (sum + 10) / 2, -10.0f / 2}};
      expect_same(guest.get(c.target), want, "R" + std::to_string(c.rule) + " sum " + std::to_string(sum));
    }
  }
}

// Rules 54 and 70 look at the tx that was read for the extra itself. A positive one becomes 0;
// otherwise tx is (|ry| + |rz|) / 150 - O from the leg on that side. The extra keeps its own
// angles.
TEST_F(ChainParamRulesTest, OwnTranslationLegsStayOutOnceMoved) {
  for (auto [rule, O] : {std::pair{54, 0.767f}, std::pair{70, 2.822f}}) {
    // Zero belongs to the branch that follows the leg, because the comparison is strictly greater
    // than 0.
    for (float tx : {0.5f, 0.0f, -0.25f}) {
      guest.clear();
      read(kL, 3, -50, 70);
      read(kR, 3, 20, -5);
      read(34, 11, 12, 13, tx);
      read(35, 11, 12, 13, tx);
      guest.run(rule);
      // For rule 54 the left leg gives 120 / 150 - 0.767 = 0.033 and the right one 25 / 150 -
      // 0.767, about -0.600. The legs' mixed signs show that magnitudes are added.
      const Pose left{2, {tx > 0 ? 0.0f : (50.0f + 70.0f) / 150 - O, 0.5f, 0.75f}, {11, 12, 13}};
      const Pose right{2, {tx > 0 ? 0.0f : (20.0f + 5.0f) / 150 - O, 0.5f, 0.75f}, {11, 12, 13}};
      expect_same(guest.get(34), left, "R" + std::to_string(rule) + " left");
      expect_same(guest.get(35), right, "R" + std::to_string(rule) + " right");
    }
  }
}

// Rule 62 takes the extra's translation from the extra's own ry and rz, and its new angles from
// half the leg's. The old angles must therefore be used for the translation before they are
// replaced.
TEST_F(ChainParamRulesTest, OwnAngleLegsOfCharacter68) {
  legs(8, -30, 44, -6, 12, -20);
  read(34, 1, 25, -35);
  read(35, 2, -15, 60);
  guest.run(62);
  // With ry 25 and rz -35 the signed sum is -10, so tx is -10/150 - 0.618. ty comes from rz and tz
  // from ry, offset by +0.928 on this side.
  expect_same(guest.get(34), Pose{2, {(25.0f + -35.0f) / 150 - 0.618f, -35.0f / 150, 0.928f + 25.0f / 150},
                                  {8.0f / 2, -30.0f / 2, 44.0f / 2}}, "34");
  // On the right side tz has 0.928 subtracted instead: -15/150 - 0.928 = -1.028.
  expect_same(guest.get(35), Pose{2, {(-15.0f + 60.0f) / 150 - 0.618f, 60.0f / 150, -15.0f / 150 - 0.928f},
                                  {-6.0f / 2, 12.0f / 2, -20.0f / 2}}, "35");
}

TEST_F(ChainParamRulesTest, AccessoriesBySignOfTheirSource) {
  for (float rz : {-24.0f, 0.0f, 36.0f}) {
    for (auto [rule, joint] : {std::pair{32, 100}, std::pair{39, 100}, std::pair{40, 150}}) {
      guest.clear();
      read(4, 1, 2, rz);
      read(joint, 5, 6, 7);
      guest.run(rule);
      // A positive source rz is copied and also drives ry: 36 gives ry 5 * 3.6 = 18 and rz 36. A
      // negative one gives zero for both. The joint keeps its own rx.
      expect_same(guest.get(joint), Pose{2, {0.25f, 0.5f, 0.75f}, {5, rz >= 0 ? 5 * (rz / 10) : 0, rz > 0 ? rz : 0}},
                  "E1 " + std::to_string(rz));
    }
    guest.clear();
    read(5, 1, 2, rz);
    read(100, 5, 6, 7);
    guest.run(53);
    // Only ry changes, with different slopes around 90: a source rz of 36 gives 100.8 and -24
    // gives 78. At 0 both formulas give 90.
    expect_same(guest.get(100), Pose{2, {0.25f, 0.5f, 0.75f}, {5, rz > 0 ? 90 + 3 * (rz / 10) : 90 + rz / 2, 7}}, "E2");
    guest.clear();
    read(kL, -9, 4.5f, rz);
    read(100, 5, 6, 7);
    guest.run(48);
    // All three angles follow the left leg, with rx changing sign: -9 / -6 = 1.5.
    expect_same(guest.get(100), Pose{2, {0.25f, 0.5f, 0.75f}, {-9.0f / -6, 4.5f / 1.5f, rz / 8}}, "E3");
    guest.clear();
    read(kL, -9, 4.5f, rz);
    read(100, 5, 6, 7);
    guest.run(69);
    // The opposite half of the range counts here: -24 gives 12, while 0 and 36 give 0.
    expect_same(guest.get(100), Pose{2, {0.25f, 0.5f, 0.75f}, {5, 6, rz < 0 ? -(5 * (rz / 10)) : 0}}, "E4");
  }
  // E5: 106 from the left leg, 104 from the right; zero angles leave the joint's own.
  for (float ry : {-13.0f, 0.0f, 26.0f}) {
    guest.clear();
    // rz is zero together with ry, so the middle pass has both angles at zero and the joint's own
    // ry and rz are expected back.
    read(kL, 4, ry, ry == 0 ? 0 : 8);
    read(kR, 4, ry, ry == 0 ? 0 : -8);
    read(106, 5, 6, 7);
    read(104, 5, 6, 7);
    guest.run(71);
    // The steep side adds ry / 1.3 and the shallow side a tenth of ry: 26 gives 23 and -13 gives
    // 1.7. The right joint mirrors this around -3, with its steep side on negative ry.
    const float left = ry > 0 ? 3 + ry / 1.3f : ry < 0 ? 3 + 0.1f * ry : 6;
    const float right = ry < 0 ? ry / 1.3f - 3 : ry > 0 ? 0.1f * ry - 3 : 6;
    // rx goes from 5 to 0 on every pass, including the one with zero angles.
    expect_same(guest.get(106), Pose{2, {0.25f, 0.5f, 0.75f}, {0, left, ry == 0 ? 7.0f : 8}}, "E5 106");
    expect_same(guest.get(104), Pose{2, {0.25f, 0.5f, 0.75f}, {0, right, ry == 0 ? 7.0f : -8}}, "E5 104");
  }
}

TEST_F(ChainParamRulesTest, UnreadTargetsAreUntouchedAndReadOnesAdvance) {
  read(9, 10, 20, 30);
  read(13, 10, 20, 30);
  read(30, 1, 2, 3);
  // Joint 31 has state 0 although its source 13 was read. The target's own state therefore
  // decides, joint by joint, since 30 is still updated in the same run.
  guest.put(31, Pose{0, {7, 8, 9}, {4, 5, 6}});
  guest.put(120, Pose{0, {7, 8, 9}, {4, 5, 6}});
  legs(1, 2, 3, 4, 5, 6);
  read(34, 0, 0, 0);
  guest.run(4);
  expect_same(guest.get(31), Pose{0, {7, 8, 9}, {4, 5, 6}}, "unread arm");
  expect_same(guest.get(120), Pose{0, {7, 8, 9}, {4, 5, 6}}, "unread skirt");
  EXPECT_EQ(guest.get(30).state, 2);
  EXPECT_EQ(guest.get(34).state, 2);
  EXPECT_EQ(guest.get(35).state, 0);
  EXPECT_EQ(guest.get(9).state, 1);  // sources are never written
}

// The skirt lift, typed from the rule: `plain` compares A.rz with B.rz itself (S8).
float lift(const Angles& a, const Angles& b, bool plain = false) {
  // The two forms differ when B.rz is negative: with A.rz 40 and B.rz -50, plain picks the left
  // leg and the absolute form the right.
  const bool left = plain ? a.rz > b.rz : a.rz > std::fabs(b.rz);
  float x;
  // A.ry is compared with its sign but B.ry by magnitude. With A {0, 40, 100} and B {0, -10, 10}
  // the first test holds, so x = 0.005 * 100 and tx = 0.5 - 0.0526 = 0.4474.
  if (a.rz > a.ry || b.rz > std::fabs(b.ry)) x = 0.005f * (left ? a.rz : b.rz);
  else x = left ? 0.005f * a.ry : -0.005f * b.ry;
  const float tx = x - 0.0526f;
  // tx does not go below the rest value -0.0526, which any x of zero or less yields.
  return tx > -0.0526f ? tx : -0.0526f;
}

// One pair of leg poses with the skirt's wanted ry and rz. The lines are the console output wanted
// from the run, which shows the branches taken.
struct SkirtCase {
  const char* what;
  Angles a, b;
  float ry, rz;  // wanted
  std::vector<std::string> lines;
};

TEST_F(ChainParamRulesTest, SkirtOfCharacter20PrintsItsBranch) {
  // In the first row h = 0.5 * (40 + 10) = 25, so 8 + 10 - 25 = -7 is raised to 10. In the second
  // h is 5 and 8 + 15 - 5 = 18 stands. The last row also uses the legs' rx: 8 - 3 - 0.01 * 2 =
  // 4.98.
  const SkirtCase cases[] = {
      // d > 80 and A.ry > 30: the lower leg (B), 8 + its rz - h at least 10
      {"far apart", {0, 40, 100}, {0, -10, 10}, -10, 10, {"B"}},
      {"far apart, above 10", {0, 40, 100}, {0, 30, 15}, 30, 8 + 15.0f - 0.5f * (40 - 30), {"B"}},
      {"high", {0, 10, 61}, {0, 5, 40}, 0.5f * (10 + 5), 60, {"B", "A"}},
      {"apart", {0, 10, 50}, {0, 5, -30}, 5, 16 + -30.0f, {"B", "B-A"}},
      {"tie of the lower leg", {0, 10, 50}, {0, 5, 50}, 0.5f * 15, 50, {"B", "B-B"}},
      {"down", {6, 10, -3}, {-2, 5, -8}, 0.5f * 15, 8 + -3.0f - 0.01f * (0.5f * (6 + -2.0f)), {"C"}},
  };
  for (const SkirtCase& c : cases) {
    guest.clear();
    legs(c.a.rx, c.a.ry, c.a.rz, c.b.rx, c.b.ry, c.b.rz);
    read(120, 9, 9, 9);
    guest.run(26);
    expect_same(guest.get(120), Pose{2, {lift(c.a, c.b), 0.5f, 0.75f}, {0, c.ry, c.rz}}, c.what);
    // The whole list is compared, so the number and order of the lines count as well as their
    // text.
    EXPECT_EQ(guest.console(), c.lines) << c.what;
  }
}

TEST_F(ChainParamRulesTest, SkirtOfCharacter18HandsBackJoint123) {
  const Angles a{0, -5, 70}, b{-3, 1, 5};
  legs(a.rx, a.ry, a.rz, b.rx, b.ry, b.rz);
  read(120, 9, 9, 9);
  read(123, 12, 13, 14, 1.5f);
  guest.run(23);
  // |A.rz - B.rz| > 60, B.rx < 0 and A.ry < 0: the lower leg B.
  const float h = 0.5f * (a.ry - b.ry);
  const float rz = 8 + b.rz - h;
  expect_same(guest.get(120), Pose{2, {lift(a, b), 0.5f, 0.75f}, {0, b.ry, rz < 10 ? 10 : rz}}, "120");
  // Joint 123 keeps its translation, ry and rz; only its rx is cleared, from 12 to 0.
  expect_same(guest.get(123), Pose{2, {1.5f, 0.5f, 0.75f}, {0, 13, 14}}, "123");
  guest.clear();
  legs(0, 4, -20, 0, 6, -30);
  read(120, 9, 9, 9);
  guest.run(23);
  // With both legs down, ry is the mean of 4 and 6 and rz is 12 - 30 = -18. lift() ends at its
  // lower limit, since x is -0.03.
  expect_same(guest.get(120), Pose{2, {lift({0, 4, -20}, {0, 6, -30}), 0.5f, 0.75f}, {0, 5, 12 + -30.0f}}, "down");
}

TEST_F(ChainParamRulesTest, SkirtsOfCharacters8And22AtTheirThresholds) {
  struct Case {
    const char* what;
    int rule, joint;
    Angles a, b;
    bool lifted, plain;
    float ry, rz;
  };
  // Rows come in pairs around a threshold where possible. "S4 kick" and "S4 rest" differ only in
  // B.rx, -51 against -49, yet give rz 0 and 58. "S4 126 up" and "down" move A.rz from -4 to -5,
  // giving -5 and then 1.6 * -5 - 2 = -10. "S9 126 at most -10" would compute 1.6 * 2 - 6 = -2.8
  // and is held at -10.
  const Case cases[] = {
      // S9 joint 125: apart by more than 90 takes the lower leg; A on equal rz.
      {"S9 125 apart", 10, 125, {1, 3, 100}, {1, 7, 5}, false, false, 7, 8 + 5.0f},
      {"S9 125 raised", 10, 125, {1, 30, 40}, {1, -10, 20}, false, false, 0.3f * 20,
       1.2f * 40 + 4 - 0.7f * 40 < 0 ? 0 : 1.2f * 40 + 4 - 0.7f * 40},
      {"S9 125 raised at 0", 10, 125, {1, 90, 10}, {1, -90, 5}, false, false, 0.0f, 0},
      {"S9 125 down", 10, 125, {1, 3, -10}, {1, 7, -12}, false, false, 0.3f * 10, 8 + -10.0f},
      // S9 joint 126: A.rz > 90 and A.rx < 0; on equal rz the right leg.
      {"S9 126 tie", 10, 126, {-1, 3, 95}, {1, 7, 95}, false, false, 7, 95 - 6.0f},
      {"S9 126 left lower", 10, 126, {-1, 3, 95}, {1, 7, 96}, false, false, 3, 95 - 6.0f},
      {"S9 126 at most -10", 10, 126, {1, 3, 50}, {1, 7, 2}, false, false, 5, -10},
      {"S9 126 below -10", 10, 126, {1, 3, 50}, {1, 7, -20}, false, false, 5, 1.6f * -20 - 6},
      // S4 joint 123 in its four branches, 126 by both legs above -5.
      {"S4 wide", 30, 123, {0, 50, 20}, {0, -40, 10}, true, false, 10, 8 + 10.0f},
      {"S4 split", 30, 123, {0, 10, 40}, {0, -20, -31}, true, false, -35, 0.2f * (40 + -31.0f)},
      {"S4 kick", 30, 123, {0, 41, 50}, {-51, 0, 46}, true, false, 20, 0},
      {"S4 rest", 30, 123, {0, 41, 50}, {-49, 0, 46}, true, false, 0.5f * 41, 8 + 50.0f},
      {"S4 126 up", 30, 126, {0, 41, -4}, {0, 3, -4}, false, false, 22, -5},
      {"S4 126 down", 30, 126, {0, 41, -5}, {0, 3, 20}, false, false, 22, 1.6f * -5 - 2},
      {"S5 123", 31, 123, {0, 41, -5}, {0, 3, 20}, true, false, 22, 0.9f * 20},
      // S8 compares A.rz with B.rz itself.
      {"S8 apart", 13, 126, {0, 5, -100}, {0, 9, 30}, true, true, 5, 8 + -100.0f},
      {"S8 raised", 13, 126, {0, 5, 40}, {0, 9, -30}, true, true, 0.7f * 14, 0.9f * 40 - 0.75f * 4},
      {"S8 down", 13, 126, {0, 5, -40}, {0, 9, -30}, true, true, 0.3f * 14, 8 + -30.0f},
  };
  for (const Case& c : cases) {
    guest.clear();
    legs(c.a.rx, c.a.ry, c.a.rz, c.b.rx, c.b.ry, c.b.rz);
    read(c.joint, 9, 9, 9, 2.5f);
    guest.run(c.rule);
    // Joints without a lift must keep the 2.5 that was stored, a value far from what lift() gives
    // for these angles.
    const float tx = c.lifted ? lift(c.a, c.b, c.plain) : 2.5f;
    expect_same(guest.get(c.joint), Pose{2, {tx, 0.5f, 0.75f}, {0, c.ry, c.rz}}, c.what);
  }
}

TEST_F(ChainParamRulesTest, SkirtsOfCharacters2_17_21_28) {
  struct Case {
    const char* what;
    int rule, joint;
    Angles a, b;
    bool lifted;
    // ry is the mean of the two legs' ry in every row here, also in the rows where the legs are
    // far apart.
    float ry, rz;
  };
  // Several rows show a lower limit at work. "S10 turned" computes 0.9 * 40 - 0.6 * 50 = 6 and is
  // raised to 27, while A.rz 80 gives 72 - 30 = 42 and stands. "S10 apart at 0" turns 18 - 30 into
  // 0, and "S1 ten" turns 12 - 0.5 * 30 into 10.
  const Case cases[] = {
      {"S10 apart", 4, 120, {0, 2, 100}, {0, 4, 4}, true, 3, 18 + 4.0f},
      {"S10 apart at 0", 4, 120, {0, 2, 100}, {0, 4, -30}, true, 3, 0},
      {"S10 near", 4, 120, {0, 20, 40}, {0, 0, 10}, true, 10, 0.9f * 40},
      {"S10 turned", 4, 120, {0, 50, 40}, {0, 0, 10}, true, 25, 27},
      {"S10 turned above 27", 4, 120, {0, 50, 80}, {0, 0, 10}, true, 25, 0.9f * 80 - 0.6f * 50},
      {"S10 down", 4, 120, {0, 50, -8}, {0, 0, -10}, true, 25, 2 + -8.0f},
      {"S7 turned", 21, 124, {0, 50, 30}, {0, 10, 10}, true, 30, 0.9f * 30 - 0.4f * (50 - 10.0f)},
      {"S7 down", 21, 124, {0, 20, -30}, {0, 10, -10}, true, 15, 2 + -10.0f},
      {"S6 124 up", 28, 124, {0, 20, 30}, {0, 10, -10}, false, 15, 0.7f * 30},
      {"S6 125 up", 28, 125, {0, 20, 30}, {0, 10, -10}, false, 15, 3 + 30.0f / -3},
      {"S6 125 down", 28, 125, {0, 20, -30}, {0, 10, -10}, false, 15, -30.0f / 1.2f},
      {"S1 both up", 34, 120, {0, 20, 41}, {0, 10, 51}, true, 15, 0.8f * 41 - 0.5f * 10},
      {"S1 at least 10", 34, 120, {0, 20, 40}, {0, 10, -51}, true, 15, 40 - 0.5f * 10},
      {"S1 ten", 34, 120, {0, 40, 12}, {0, 10, -51}, true, 25, 10},
      {"S1 down", 34, 120, {0, 40, -12}, {0, 10, -51}, true, 25, 8 + -12.0f},
  };
  for (const Case& c : cases) {
    guest.clear();
    legs(c.a.rx, c.a.ry, c.a.rz, c.b.rx, c.b.ry, c.b.rz);
    read(c.joint, 9, 9, 9, 2.5f);
    guest.run(c.rule);
    const float tx = c.lifted ? lift(c.a, c.b) : 2.5f;
    expect_same(guest.get(c.joint), Pose{2, {tx, 0.5f, 0.75f}, {0, c.ry, c.rz}}, c.what);
  }
}

}  // namespace
}  // namespace chain_rule_test
