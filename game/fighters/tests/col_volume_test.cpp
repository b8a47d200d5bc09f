// Collision volumes: every kind pair through both entry points, the rules' edge cases with
// worked answers, and random pairs against the double-precision model.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "fighters_guest.h"

namespace fighters_test {
namespace {

using col_model::Judge;
using col_model::Mat;
using col_model::V;
using col_model::Volume;

// Points are row vectors, so the translation goes in row 3 and the axes keep their identity
// defaults.
Mat translation(V t) {
  Mat m;
  m.m[3][0] = t.x, m.m[3][1] = t.y, m.m[3][2] = t.z;
  return m;
}

// The centre comes from the matrix alone, because offset_a stays zero. The default flags 0x3 set
// both bits a volume needs to be tested: the edge cases pass 0x2 and 0x1 and expect no touch from
// either.
Volume sphere(V centre, double radius, uint32_t flags = 0x3) {
  Volume v;
  v.kind = 1, v.flags = flags, v.a = translation(centre), v.radius = radius;
  return v;
}

// Clearing has_a and has_b makes both offsets fixed world points, so the matrices play no part
// here.
Volume capsule(V a, V b, double radius) {
  Volume v;
  v.kind = 2, v.has_a = v.has_b = false, v.offset_a = a, v.offset_b = b, v.radius = radius;
  return v;
}

// Callers pass only face and solid bits, since 0x3 is always added. The corners are in the box's
// own frame, lowest first, the order random_volume also keeps by swapping.
Volume box(V min, V max, uint32_t flags, Mat m = Mat{}) {
  Volume v;
  v.kind = 3, v.flags = flags | 0x3, v.a = m, v.offset_a = min, v.offset_b = max;
  return v;
}

// 0xFC0 is bits 6 to 11, one for each of the six faces, and random_volume draws its subsets from
// the same bits. The rooms with only a floor use 0x100 alone.
constexpr uint32_t kAllFaces = 0xFC0, kSolid = 0x10;

// Within the tolerance, relative beyond 1 (a float keeps 24 bits of a far contact point).
void expect_near(const V& got, const V& want, double tolerance, const char* what) {
  // With a tolerance of 1e-4, a wanted 0.3 may be off by 0.0001 and a wanted 1000 by 0.1.
  const auto bound = [&](double w) { return tolerance * std::max(1.0, std::fabs(w)); };
  EXPECT_NEAR(got.x, want.x, bound(want.x)) << what;
  EXPECT_NEAR(got.y, want.y, bound(want.y)) << what;
  EXPECT_NEAR(got.z, want.z, bound(want.z)) << what;
}

// One pair's results from both entry points, held as copies, so the answers for a pair and its
// swap can be compared after the second call.
struct Answer {
  u32 touch, contact_touch, flags;
  V point, normal;
  double depth;
};

// The contact fields are read whatever the answer was, so a caller must look at contact_touch
// before it relies on them. The offsets follow the record: flags at 0, point at 4, normal at 16,
// depth at 28.
Answer ask(FightersGuest& g, const Volume& a, const Volume& b) {
  Answer out{};
  out.touch = g.test(a, b);
  out.contact_touch = g.test_contact(a, b);
  out.flags = g.load(FightersGuest::kContact);
  out.point = g.vec(FightersGuest::kContact + 4);
  out.normal = g.vec(FightersGuest::kContact + 16);
  out.depth = g.real(FightersGuest::kContact + 28);
  return out;
}

TEST(ColTest, EdgeCasesOfTheRules) {
  struct Case {
    std::string name;
    Volume a, b;
    // The two entry points have separate answers because they can differ: a sphere of radius 0
    // gives 0 in the plain test and 1 in the contact test.
    u32 touch, contact_touch;
    bool check_contact;  // the worked contact below
    uint32_t flags;
    V point, normal;
    double depth;
  };
  // Fills the point and normal of rows that do not check them.
  const V none{};
  // Normals point from the first volume towards the second. For two spheres the point is midway
  // between the facing surfaces: with radii 0 and 0.5 at distance 0.2 these are at x = 0 and x =
  // -0.3, giving -0.15 and a depth of 0.5 - 0.2 = 0.3. Inside the solid box the depth is the
  // radius plus the way to the face, 0.5 + 0.2 = 0.7. The parallel capsules compare the squared
  // distance with the summed radii: 0.36 is within 0.4, 0.49 is not.
  const std::vector<Case> cases = {
      {"spheres of 0.5 exactly 1.0 apart touch", sphere({0, 0, 0}, 0.5), sphere({1, 0, 0}, 0.5), 1, 1, true, 0,
       {0.5, 0, 0}, {1, 0, 0}, 0},
      {"a sphere of radius 0 touches only in the contact test", sphere({0, 0, 0}, 0), sphere({0.2, 0, 0}, 0.5), 0, 1,
       true, 0, {-0.15, 0, 0}, {1, 0, 0}, 0.3},
      {"level with the capsule's first end, beyond both ends", sphere({0, 1, 0}, 0.2),
       capsule({0, 0, 0}, {2, 0, 0}, 0.3), 0, 0, false, 0, none, none, 0},
      {"a room with a floor: above it within the radius", sphere({0, 0.3, 0}, 0.5),
       box({-5, 0, -5}, {5, 4, 5}, 0x100), 1, 1, true, 0x10, {0, 0, 0}, {0, -1, 0}, 0.2},
      {"a room with a floor: below it", sphere({0, -2, 0}, 0.5), box({-5, 0, -5}, {5, 4, 5}, 0x100), 1, 1, false, 0x10,
       none, none, 0},
      {"a centre inside a solid box takes the nearest face", sphere({0, 0.8, 0}, 0.5),
       box({-2, -1, -3}, {2, 1, 3}, kAllFaces | kSolid), 1, 1, false, 0x20, none, none, 0.7},
      {"parallel capsules 0.6 apart touch by the squared distance", capsule({0, 0, 0}, {1, 0, 0}, 0.2),
       capsule({0, 0.6, 0}, {1, 0.6, 0}, 0.2), 1, 1, false, 0, none, none, 0.4 - 0.36},
      {"parallel capsules 0.7 apart", capsule({0, 0, 0}, {1, 0, 0}, 0.2), capsule({0, 0.7, 0}, {1, 0.7, 0}, 0.2), 0,
       0, false, 0, none, none, 0},
      {"a capsule wholly inside a room", capsule({0, 1, 0}, {0, 2, 0}, 0.3), box({-5, 0, -5}, {5, 4, 5}, kAllFaces), 0,
       0, false, 0, none, none, 0},
      {"a capsule through the ceiling", capsule({0, 3, 0}, {0, 5, 0}, 0.3), box({-5, 0, -5}, {5, 4, 5}, kAllFaces), 1,
       1, true, 0x20, {0, 4, 0}, {0, 1, 0}, 1},
      {"box against box", box({-1, -1, -1}, {1, 1, 1}, kAllFaces | kSolid), box({-1, -1, -1}, {1, 1, 1}, kAllFaces),
       0, 0, false, 0, none, none, 0},
      {"an inactive sphere", sphere({0, 0, 0}, 1, 0x2), sphere({0, 0, 0}, 1), 0, 0, false, 0, none, none, 0},
      {"an untestable sphere", sphere({0, 0, 0}, 1, 0x1), sphere({0, 0, 0}, 1), 0, 0, false, 0, none, none, 0},
      // The line from the box origin through the centre lies in the floor's plane: the centre
      // itself, moved onto the plane, is the point (no division by zero).
      {"a centre on the floor level with the origin", sphere({0.5, 0, 0.3}, 0.5), box({-5, 0, -5}, {5, 4, 5}, 0x100),
       1, 1, true, 0x10, {0.5, 0, 0.3}, {-0.857493, 0, -0.514496}, 0.5},
      // A box flat in y: its x faces have no area, so no face is chosen: the clamped point.
      {"a flat box crossed through a face without area", sphere({1.3, 0, 0}, 0.5),
       box({-1, 0, -1}, {1, 0, 1}, kAllFaces | kSolid), 1, 1, true, 0, {1, 0, 0}, {-1, 0, 0}, 0.2},
  };
  FightersGuest g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer got = ask(g, c.a, c.b);
    EXPECT_EQ(got.touch, c.touch);
    ASSERT_EQ(got.contact_touch, c.contact_touch);
    if (c.contact_touch == 0) continue;
    // This also covers rows that state no point, where a division by zero would otherwise go
    // unseen.
    EXPECT_TRUE(std::isfinite(got.point.x) && std::isfinite(got.point.y) && std::isfinite(got.point.z));
    // A non-zero flags or depth is checked even without check_contact; a zero in such a row means
    // the value is not stated. The solid box row thus checks 0x20 and 0.7 but no point.
    if (c.flags != 0 || c.check_contact) {
      EXPECT_EQ(got.flags, c.flags);
    }
    if (c.depth != 0 || c.check_contact) {
      EXPECT_NEAR(got.depth, c.depth, 1e-5);
    }
    if (!c.check_contact) continue;
    expect_near(got.point, c.point, 1e-4, "point");
    expect_near(got.normal, c.normal, 1e-4, "normal");
  }
}

TEST(ColTest, SwappedPairsNegateTheNormal) {
  const std::vector<std::pair<Volume, Volume>> pairs = {
      {sphere({0, 0.5, 0}, 0.2), capsule({-1, 0, 0}, {1, 0, 0}, 0.4)},
      {sphere({0, 0.3, 0}, 0.5), box({-5, 0, -5}, {5, 4, 5}, 0x100)},
      {sphere({2.2, 0.1, 0}, 0.5), box({-2, -1, -3}, {2, 1, 3}, kAllFaces | kSolid)},
      {capsule({0, 3, 0}, {0, 5, 0}, 0.3), box({-5, 0, -5}, {5, 4, 5}, kAllFaces)},
  };
  FightersGuest g;
  for (const auto& [first, second] : pairs) {
    const Answer ab = ask(g, first, second), ba = ask(g, second, first);
    // Both orders must touch, or the comparisons below would judge contacts that do not exist.
    ASSERT_EQ(ab.contact_touch, 1u);
    ASSERT_EQ(ba.contact_touch, 1u);
    EXPECT_EQ(ab.touch, ba.touch);
    expect_near(ba.point, ab.point, 1e-6, "point");
    expect_near(ba.normal, V{-ab.normal.x, -ab.normal.y, -ab.normal.z}, 1e-6, "normal");
    // The depth must be equal to the last bit, while the point and normal may differ by rounding.
    EXPECT_EQ(ba.depth, ab.depth);
  }
}

// A rigid frame about a random axis, at a random place.
Mat random_frame(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1, 1);
  // Braces fix the order of the three draws, so a seed gives the same axis whatever the compiler.
  V k{u(rng), u(rng), u(rng)};
  const double l = std::sqrt(k.x * k.x + k.y * k.y + k.z * k.z);
  k = {k.x / l, k.y / l, k.z / l};
  const double angle = 3.14159265358979 * u(rng), c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  Mat m;
  // Each row is the image of one axis, as row vectors need. For k = (0, 0, 1) the first row is (c,
  // s, 0), the x axis turned towards y.
  const double r[3][3] = {{t * k.x * k.x + c, t * k.x * k.y + s * k.z, t * k.x * k.z - s * k.y},
                          {t * k.x * k.y - s * k.z, t * k.y * k.y + c, t * k.y * k.z + s * k.x},
                          {t * k.x * k.z + s * k.y, t * k.y * k.z - s * k.x, t * k.z * k.z + c}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.m[i][j] = r[i][j];
  m.m[3][0] = u(rng), m.m[3][1] = u(rng), m.m[3][2] = u(rng);
  return m;
}

Volume random_volume(std::mt19937& rng, uint32_t kind) {
  std::uniform_real_distribution<double> u(-2, 2), radius(0.05, 1.5);
  const auto point = [&] { return V{u(rng), u(rng), u(rng)}; };
  Volume v;
  v.kind = kind;
  // About one volume in twenty lacks bit 0x2, so random pairs also cover volumes that must not
  // touch.
  v.flags = (rng() % 20 == 0) ? 0x1u : 0x3u;
  if (kind == 1) {
    v.a = random_frame(rng);
    v.offset_a = point();
    if (rng() % 4 == 0) v.flags |= 0x4;
    v.radius = radius(rng);
  } else if (kind == 2) {
    // Each end is on a matrix or fixed independently, giving all four mixes. Its point is a local
    // offset in the first case and a world point in the second.
    v.has_a = rng() % 2 == 0, v.has_b = rng() % 2 == 0;
    v.a = random_frame(rng), v.b = random_frame(rng);
    v.offset_a = point(), v.offset_b = point();
    v.radius = radius(rng);
  } else {
    v.a = random_frame(rng);
    V lo = point(), hi = point();
    // Sorting each component keeps offset_a the lowest corner, which independent draws would not.
    if (lo.x > hi.x) std::swap(lo.x, hi.x);
    if (lo.y > hi.y) std::swap(lo.y, hi.y);
    if (lo.z > hi.z) std::swap(lo.z, hi.z);
    v.offset_a = lo, v.offset_b = hi;
    // rng() % 64 shifted by 6 picks any subset of the faces, from none to 0xFC0.
    v.flags |= (rng() % 64) << 6 | (rng() % 2 ? kSolid : 0) | (rng() % 2 ? 0x8u : 0u);
  }
  return v;
}

// The sphere-capsule rule in single precision as written: either end within reach, or the
// closest point strictly between the ends. A sphere a few ulps either side of the reach must
// get the same answer from both entry points, near the origin and far from it.
bool sphere_capsule_in_float(const V& centre, const V& end_a, const V& end_b, float reach) {
  struct F {
    float x, y, z;
  };
  // Inputs are rounded to float before any arithmetic, since rounding only the results could tip a
  // case lying on the reach.
  const auto f = [](const V& v) { return F{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; };
  const auto sub = [](F a, F b) { return F{a.x - b.x, a.y - b.y, a.z - b.z}; };
  const auto dot = [](F a, F b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  const auto length = [&](F a) { return std::sqrt(dot(a, a)); };
  const F p = f(centre), a = f(end_a), b = f(end_b);
  // The ends come first and the comparison is inclusive, so a distance equal to the reach touches.
  if (length(sub(p, b)) <= reach || length(sub(p, a)) <= reach) return true;
  // A capsule this short has only its ends, which also keeps l from being zero in the division
  // below.
  if (length(sub(b, a)) < 0.0001f) return false;
  // h is the projection scaled by the squared length l. For ends (0, 0, 0) and (2, 0, 0) and a
  // centre at (1, 0.2, 0), h = 2 and l = 4, so t = 0.5 and q = (1, 0, 0).
  const float h = dot(sub(p, a), sub(b, a)), l = dot(sub(b, a), sub(b, a));
  if (!(h > 0.0f && h < l)) return false;
  const float t = h / l;
  const F u = sub(b, a), q = {a.x + u.x * t, a.y + u.y * t, a.z + u.z * t};
  return length(sub(q, p)) <= reach;
}

TEST(ColTest, SpheresAtTheReachOfACapsuleFollowTheFloatRule) {
  FightersGuest g;
  const double sphere_radius = 0.15, capsule_radius = 0.05;
  // The radii are rounded separately and then added as floats; rounding the sum 0.2 once could
  // give a different last bit.
  const float reach = static_cast<float>(sphere_radius) + static_cast<float>(capsule_radius);
  // Near 1000 neighbouring floats are about 0.00006 apart, so at the second capsule the rounding
  // of positions outweighs the small steps in distance.
  const std::pair<V, V> capsules[] = {{{0, 0, 0}, {2, 0, 0}}, {{1000, -3, 250}, {1000.5, -2, 250.25}}};
  const V directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
                          {0.70710678, 0.70710678, 0}, {0.57735027, -0.57735027, 0.57735027}};
  int touching = 0, cases = 0;
  for (const auto& [a, b] : capsules) {
    // The midpoint tests the stretch between the ends, while a and b test the ends themselves.
    const V mid = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    for (const V& at : {a, b, mid})
      for (const V& dir : directions)
        for (int k = -6; k <= 6; ++k) {
          // One step of k changes the distance by about 0.00000005, roughly three floats at 0.2,
          // and k = 0 aims at the reach itself.
          const double d = reach * (1.0 + k * std::ldexp(1.0, -22));
          const V centre = {at.x + dir.x * d, at.y + dir.y * d, at.z + dir.z * d};
          const bool want = sphere_capsule_in_float(centre, a, b, reach);
          const Answer got = ask(g, sphere(centre, sphere_radius), capsule(a, b, capsule_radius));
          ASSERT_EQ(got.touch, want ? 1u : 0u) << centre.x << " " << centre.y << " " << centre.z;
          ASSERT_EQ(got.contact_touch, want ? 1u : 0u) << centre.x << " " << centre.y << " " << centre.z;
          touching += want ? 1 : 0;
          ++cases;
        }
  }
  // There are 2 * 3 * 8 * 13 = 624 cases, so each side needs more than 62.
  EXPECT_GT(touching, cases / 10) << "the cases must lie on both sides of the reach";
  EXPECT_GT(cases - touching, cases / 10);
}

TEST(ColTest, RandomPairsFollowTheModel) {
  // The seed is fixed, but one more or one fewer draw in random_volume changes all later pairs and
  // so the counts checked at the end.
  std::mt19937 rng(6601);
  FightersGuest g;
  int judged = 0, contacts = 0;
  for (int i = 0; i < 2000; ++i) {
    const Volume a = random_volume(rng, 1 + rng() % 3), b = random_volume(rng, 1 + rng() % 3);
    SCOPED_TRACE("pair " + std::to_string(i) + " kinds " + std::to_string(a.kind) + std::to_string(b.kind));
    // Each entry point has its own judge, so a close decision in the contact test alone does not
    // drop the plain answer.
    Judge plain, full;
    const int touch = col_model::test(a, b, plain);
    const col_model::Contact want = col_model::test_contact(a, b, full);
    const Answer got = ask(g, a, b);
    // When a decision was nearer than 1e-5, float rounding may take the other branch, so the pair
    // is not judged.
    if (plain.nearest >= 1e-5) {
      EXPECT_EQ(got.touch, static_cast<u32>(touch));
      ++judged;
    }
    if (full.nearest < 1e-5) continue;
    ASSERT_EQ(got.contact_touch, static_cast<u32>(want.touch));
    // The contact's details need a wider margin than the touch answer, as a near tie can change
    // which contact is chosen.
    if (want.touch == 0 || full.nearest < 1e-3) continue;
    ++contacts;
    EXPECT_EQ(got.flags, want.flags);
    expect_near(got.point, want.point, 1e-4, "point");
    expect_near(got.normal, want.normal, 1e-4, "normal");
    EXPECT_NEAR(got.depth, want.depth, 1e-4);
  }
  // These floors keep the skips above from quietly emptying the test.
  EXPECT_GT(judged, 1800);
  EXPECT_GT(contacts, 300) << "the random pairs must touch often enough to judge the contacts";
}

}  // namespace
}  // namespace fighters_test
