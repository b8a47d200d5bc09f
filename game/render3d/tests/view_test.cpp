// The view camera against a double-precision model of its frame, matrices and window; the
// free camera's steps and the pad that drives them; the follows; visibility and the screen
// place of a point; and the fog with its fades and the GE registers it sets.
#include <gtest/gtest.h>

#include <cmath>

#include "instance_guest.h"

namespace {

using namespace instance_test;
using kelprun::u16;

// Calls the guest's view and fog functions through InstanceGuest, reads the results out of guest
// memory by field offset, and compares them with values worked out here, mostly in double
// precision. The fixture resets the guest before a test, so a view holds usable values only after
// init(). place() writes the values in use and rebuilds the matrices at once, while the step tests
// write requested values and let ViewStep carry them over. The fog tests reuse the fixture but
// work on the guest's own fog state.
constexpr u32 kViewAt = InstanceGuest::kData;
constexpr u32 kViewOut = InstanceGuest::kData + 0x1000;
// Input area for calls that take pointers. The screen test puts three 64-byte matrices here and
// its point at +0x100, so the matrices must stay within 256 bytes.
constexpr u32 kArg = InstanceGuest::kData + 0x1100;
// ViewCamera's fields.
constexpr u32 kViewEye = 48, kViewTarget = 80, kPlanes = 96, kViewFov = 148, kViewRoll = 156, kWorld = 304,
              kProjection = 432;
// The window starts 8 bytes into the projection block, whose own start is the address the system
// work area receives.
constexpr u32 kWindow = kProjection + 8;  // left, right, bottom, top
// The pad records' fields.
constexpr u32 kPadRecordBytes = 0x68, kPadButtons = 0x10, kPadSticks = 0x20;
constexpr u32 kLeftTrigger = 0x100, kRightTrigger = 0x200;

using V3 = std::array<double, 3>;
V3 sub(V3 a, V3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(V3 a, V3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 cross(V3 a, V3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
// The length must not be zero, as nothing guards the division.
V3 unit(V3 a) {
  const double l = std::sqrt(dot(a, a));
  return {a[0] / l, a[1] / l, a[2] / l};
}

// The game's sine table at a 16-bit angle.
double table_sin(int32_t angle) { return std::sin((((angle + 2) >> 2) & 0x3FFF) * 2 * M_PI / 16384); }
// A full turn has 16384 table entries, so an angle is rounded to the nearest 4 units and the mask
// wraps negative ones. Adding 4096 entries is a quarter turn: angle 16384 (90 degrees) gives entry
// 4096, then 8192, whose sine is 0.
double table_cos(int32_t angle) { return std::sin(((((angle + 2) >> 2) + 4096) & 0x3FFF) * 2 * M_PI / 16384); }

// The axis-angle rotation applied to a row vector.
V3 rotate(V3 v, V3 axis, int32_t angle) {
  const V3 a = unit(axis);
  const double c = table_cos(angle), s = table_sin(angle), t = 1 - c;
  // Laid out for a row vector on the left, so the signs of the sine terms are those of the
  // transposed column form. A quarter turn about +y takes (1, 0, 0) to (0, 0, -1).
  const double m[3][3] = {{c + t * a[0] * a[0], t * a[0] * a[1] + a[2] * s, t * a[0] * a[2] - a[1] * s},
                          {t * a[0] * a[1] - a[2] * s, c + t * a[1] * a[1], t * a[1] * a[2] + a[0] * s},
                          {t * a[0] * a[2] + a[1] * s, t * a[1] * a[2] - a[0] * s, c + t * a[2] * a[2]}};
  V3 out{};
  for (int j = 0; j < 3; ++j) out[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j];
  return out;
}

// Three unit vectors at right angles, with forward running from the eye to the target and right =
// up x forward.
struct ModelFrame {
  V3 right, up, forward;
};

// Builds an up vector perpendicular to the view direction, turns it about that direction by the
// roll and takes right from the cross product. Eye and target must differ, or the direction has no
// length.
ModelFrame model_frame(V3 eye, V3 target, double roll) {
  const V3 f = unit(sub(target, eye));
  V3 p;
  // Looking almost straight up or down leaves no horizontal length to divide by, so up is built
  // from the x axis instead. For f = (0, 1, 0), s is 1 and p is (1, 0, 0), which makes right (0,
  // 0, 1) without roll.
  if (1 - std::fabs(f[1]) < 0.0001) {
    const double s = std::sqrt(f[1] * f[1] + f[2] * f[2]);
    p = {s, -f[0] * f[1] / s, -f[0] * f[2] / s};
  } else {
    const double s = std::sqrt(f[0] * f[0] + f[2] * f[2]);
    p = {-f[1] * f[0] / s, s, -f[1] * f[2] / s};
  }
  // 182.04444 is 65536 / 360, degrees to 16-bit angle units. The product is taken in single
  // precision and truncated so that it picks a definite table entry: a roll of 30 gives -5461.
  const V3 up = unit(rotate(p, f, static_cast<int32_t>(182.04444f * static_cast<float>(-roll))));
  return {unit(cross(up, f)), up, f};
}

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override { g.reset(); }
  // The argument selects the start: 0 is the plain view, 1 adds pad control, and -1 leaves out the
  // first matrix update.
  void init(i32 arg = 0) { g.call(symbols::sym_ViewInit, {kViewAt, static_cast<u32>(arg)}); }
  // Writes the eye, target and roll in use, not the requested ones, so no follow step comes
  // between these values and the matrices.
  void place(Vec3 eye, Vec3 target, float roll) {
    g.put_floats(kViewAt + kViewEye, {eye[0], eye[1], eye[2]});
    g.put_floats(kViewAt + kViewTarget, {target[0], target[1], target[2]});
    g.set_real(kViewAt + kViewRoll, roll);
    g.call(symbols::sym_ViewUpdateMatrices, {kViewAt});
  }
  // `matrix` is a byte offset into the view. Rows are 16 bytes apart and the fourth float is
  // dropped.
  V3 row(u32 matrix, int r) {
    const auto f = g.floats(kViewAt + matrix + 16 * static_cast<u32>(r), 3);
    return {f[0], f[1], f[2]};
  }
  void expect_near(V3 got, V3 want, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << what << " [" << i << "]";
  }
  // Overwrites the buttons and both sticks of one pad record; the rest of the record keeps its
  // contents.
  void pad(u32 record, u32 buttons, std::array<int16_t, 4> sticks) {
    const u32 at = g.call(symbols::sym_instance_pads, {}) + record * kPadRecordBytes;
    g.set_word(at + kPadButtons, buttons);
    for (u32 i = 0; i < 2; ++i) {
      // Each word holds a stick's x in the low half and y in the high half. The cast to u16 keeps
      // a negative x from spreading its sign over y: (64, -32) packs to 0xFFE00040.
      g.set_word(at + kPadSticks + 4 * i,
                 static_cast<u16>(sticks[2 * i]) | static_cast<u32>(static_cast<u16>(sticks[2 * i + 1])) << 16);
    }
  }
  InstanceGuest g;
};



TEST_F(ViewTest, InitialisationMakesTheViewCurrentWithTheDefaultWindow) {
  init();
  EXPECT_EQ(g.call(symbols::sym_ViewGetCurrent, {}), kViewAt);
  const u32 words = g.call(symbols::sym_instance_view_words, {});
  EXPECT_EQ(g.word(words), kViewAt);
  EXPECT_EQ(g.word(words + 4), 1u);
  const u32 sys = g.call(symbols::sym_instance_sys_work, {});
  // The system work area holds the addresses of the current projection and view matrix, so they
  // must point into this very view.
  EXPECT_EQ(g.word(sys + 0xA4C), kViewAt + kProjection);
  EXPECT_EQ(g.word(sys + 0xA50), kViewAt + kViewMatrix);
  // 0x2017 set; the matrix update turned 0x2 into 0x1 and used it, and sent the clear colour.
  EXPECT_EQ(g.word(kViewAt + kViewFlags), 0x2010u);
  EXPECT_EQ(g.word(kViewAt + 8), 5u);
  const auto window = g.floats(kViewAt + kWindow, 4);
  // Half the width is 0.6 * 480 * 0.35 * 0.002 * tan(48 degrees) = 0.2239, and 272 in place of 480
  // gives the 0.1269 below.
  EXPECT_NEAR(window[0], -0.2239, 1e-4);
  EXPECT_NEAR(window[1], 0.2239, 1e-4);
  EXPECT_NEAR(window[2], -0.1269, 1e-4);
  EXPECT_NEAR(window[3], 0.1269, 1e-4);
  init(1);
  EXPECT_EQ(g.word(kViewAt + 8), 0u);
  EXPECT_NE(g.word(kViewAt + kViewFlags) & 0x8u, 0u) << "pad control";
  init(-1);
  EXPECT_EQ(g.floats(kViewAt + kWindow, 4), (std::vector<float>{-0.192f, 0.192f, -0.1088f, 0.1088f}))
      << "no first matrix update";
}

TEST_F(ViewTest, MatricesFollowTheModelLookingAnywhereWithAnyRoll) {
  struct Case {
    Vec3 eye, target;
    float roll;
  };
  // The third and fourth cases look straight up and almost straight down, which takes the model
  // through its near-vertical branch. The others cover a level view and rolls of both signs.
  const Case cases[] = {{{0, 0.9f, 2.5f}, {0, 0.9f, 0}, 0},  {{1, 2, 3}, {-1, 0.5f, -2}, 30},
                        {{0, 0, 0}, {0, 5, 0}, 0},            {{0, 3, 0}, {0.00001f, 0, 0}, -45},
                        {{2, 1, -4}, {0, 1, 0}, 170},         {{-3, -1, 2}, {1, 2, 1}, -90}};
  init();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.eye[0] << "," << c.eye[1] << "," << c.eye[2] << " roll " << c.roll);
    place(c.eye, c.target, c.roll);
    const ModelFrame m = model_frame({c.eye[0], c.eye[1], c.eye[2]}, {c.target[0], c.target[1], c.target[2]}, c.roll);
    expect_near(row(kViewFrame, 0), m.right, "right");
    expect_near(row(kViewFrame, 1), m.up, "up");
    expect_near(row(kViewFrame, 2), m.forward, "forward");
    EXPECT_NEAR(dot(m.right, m.up), 0, 1e-5);
    // The camera looks along its own -z, so the world matrix holds -forward as z. With up as y, x
    // = y x z becomes -right.
    expect_near(row(kWorld, 0), {-m.right[0], -m.right[1], -m.right[2]}, "world x");
    expect_near(row(kWorld, 2), {-m.forward[0], -m.forward[1], -m.forward[2]}, "world z");
    // The view matrix undoes the world matrix: the eye goes to the origin, eye + up to +y.
    const auto v = g.floats(kViewAt + kViewMatrix, 16);
    // Multiplies a point as a row vector, which puts the translation in elements 12 to 14.
    const auto apply = [&](V3 p) {
      V3 out{};
      for (int j = 0; j < 3; ++j) out[j] = p[0] * v[j] + p[1] * v[4 + j] + p[2] * v[8 + j] + v[12 + j];
      return out;
    };
    const V3 eye = {c.eye[0], c.eye[1], c.eye[2]};
    expect_near(apply(eye), {0, 0, 0}, "eye in view");
    expect_near(apply({eye[0] + m.up[0], eye[1] + m.up[1], eye[2] + m.up[2]}), {0, 1, 0}, "up in view");
    EXPECT_EQ(v[15], 1.0f);
  }
}

TEST_F(ViewTest, AnEyeOnItsTargetKeepsTheLastFrame) {
  init();
  place({1, 2, 3}, {0, 0, 0}, 10);
  const auto before = g.floats(kViewAt + kViewFrame, 64 + 48);
  // With eye and target equal there is no direction to build a frame from, so the update must
  // leave the earlier one in place.
  place({0, 0, 0}, {0, 0, 0}, 10);
  const auto after = g.floats(kViewAt + kViewFrame, 64 + 48);
  // Compares bit patterns, so even a change from 0 to -0 fails.
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(bits(after[i]), bits(before[i])) << i;
}

TEST_F(ViewTest, ClearingTheCurrentViewProjectsThroughTheDefaultViewAgain) {
  init();
  g.call(symbols::sym_ViewClearCurrent, {});
  EXPECT_EQ(g.call(symbols::sym_ViewGetCurrent, {}), 0u);
  const u32 sys = g.call(symbols::sym_instance_sys_work, {});
  EXPECT_EQ(g.word(sys + 0xA4C), g.call(symbols::sym_instance_default_projection, {}));
  EXPECT_NE(g.word(sys + 0xA50), kViewAt + kViewMatrix);
}

TEST_F(ViewTest, TheSidePlanesTakeHalfTheFieldOfViewAsRadians) {
  init();
  const double t = std::tan(24.0), h = 3500 * t, w = h * 1.7777778;
  // Four corners of the view at the far depth of 3500. The planes pass through the eye, so the
  // cross product of two neighbouring corners is the normal of the plane between them.
  const V3 a = {-w, h, 3500}, b = {w, h, 3500}, c = {w, -h, 3500}, d = {-w, -h, 3500};
  expect_near(row(kPlanes, 0), unit(cross(a, b)), "top");  // planes are 12 bytes apart
  const auto planes = g.floats(kViewAt + kPlanes, 12);
  // The order matters to the visibility test: planes 0 and 3 have no x part, planes 1 and 2 no y
  // part.
  const V3 want[4] = {unit(cross(a, b)), unit(cross(d, a)), unit(cross(b, c)), unit(cross(c, d))};
  for (int p = 0; p < 4; ++p) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(planes[3 * p + i], want[p][i], 1e-5) << "plane " << p;
  }
}

TEST_F(ViewTest, OrbitStaysBetweenOneAnd179DegreesFromUp) {
  init();
  // The view is not reset between entries. Twenty steps of -60 push it to one limit and twenty of
  // 60 to the other, then the small steps move it on from there.
  const float ys[] = {-60, 60, -1, 1};
  for (float y : ys) {
    // Floats are passed to the guest as their bit patterns.
    for (int step = 0; step < 20; ++step) g.call(symbols::sym_instance_view_orbit, {kViewAt, bits(0.5f), bits(y)});
    const auto eye = g.floats(kViewAt + kRequestedEye, 3), target = g.floats(kViewAt + kRequestedTarget, 3);
    const V3 dir = unit(sub({target[0], target[1], target[2]}, {eye[0], eye[1], eye[2]}));
    // The angle between the view direction and +y. At exactly 0 or 180 degrees the direction would
    // have no horizontal part left to orbit with.
    const double angle = std::acos(dir[1]) * 180 / M_PI;
    EXPECT_GE(angle, 1 - 1e-3) << y;
    EXPECT_LE(angle, 179 + 1e-3) << y;
    EXPECT_NEAR(std::sqrt(dot(sub({target[0], target[1], target[2]}, {eye[0], eye[1], eye[2]}),
                              sub({target[0], target[1], target[2]}, {eye[0], eye[1], eye[2]}))),
                2.5, 1e-4)
        << "the distance stays";
  }
}

TEST_F(ViewTest, ZoomStaysBetweenThreeAnd160Degrees) {
  init();
  // The cases build on each other: the last starts from the 160 reached before it, and -2 takes
  // off 1 degree, half a degree per unit.
  const struct {
    float y;
    float want;
  } cases[] = {{-1000, 3}, {1000, 160}, {-2, 159}};
  for (const auto& c : cases) {
    g.call(symbols::sym_instance_view_zoom, {kViewAt, bits(c.y)});
    EXPECT_FLOAT_EQ(g.real(kViewAt + kRequestedFov), c.want) << c.y;
  }
  g.call(symbols::sym_instance_view_roll, {kViewAt, bits(2.0f)});
  // An input of 2 ends at -3, so the roll turns against the sign of the input.
  EXPECT_FLOAT_EQ(g.real(kViewAt + kRequestedRoll), -3.0f);
}

// The step under pad control does what the direct call does on a twin view.
TEST_F(ViewTest, PadControlDrivesTheFreeCameraFromTheRecords) {
  // The twin lies 1024 bytes on, clear of the first view's fields.
  constexpr u32 kTwin = kViewAt + 0x400;
  struct Case {
    const char* what;
    u32 record;
    u32 buttons;
    std::array<int16_t, 4> sticks;
    u32 direct;  // the direct call
    float x, y;
  };
  // A stick value becomes a fraction of 128: 64 gives 0.5 and -32 gives -0.25. The triggers choose
  // which movement the stick makes, and the choice differs between the two pads.
  const Case cases[] = {
      {"orbit", 0, 0, {64, -32, 0, 0}, symbols::sym_instance_view_orbit, 0.5f, -0.25f},
      {"pan", 0, kRightTrigger, {64, -32, 0, 0}, symbols::sym_instance_view_pan, 0.5f, -0.25f},
      {"dolly", 0, kLeftTrigger, {0, 64, 0, 0}, symbols::sym_instance_view_dolly, 0.5f, 0},
      {"second pad dolly", 1, kRightTrigger, {0, 0, 0, 64}, symbols::sym_instance_view_dolly, 0.5f, 0},
      {"second pad zoom", 1, kLeftTrigger | kRightTrigger, {0, 0, 0, 64}, symbols::sym_instance_view_zoom, 0.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    init(1);
    g.call(symbols::sym_ViewInit, {kTwin, 1});
    // Without this the twin's own step would read the pad too and move it a second time.
    g.set_word(kTwin, g.word(kTwin) & ~0x8u);  // the twin takes the direct call only
    const u32 second = c.record == 1 ? 0x100u : 0u;
    // Clearing 0x30 turns both smooth follows off, so the step copies the requested values whole.
    // Bit 0x100 makes the view listen to the second pad.
    g.set_word(kViewAt, (g.word(kViewAt) & ~0x30u) | second);  // snap follow
    g.set_word(kTwin, (g.word(kTwin) & ~0x30u) | second);
    // Both records are cleared first so that input from the previous case cannot drive this one.
    pad(0, 0, {0, 0, 0, 0});
    pad(1, 0, {0, 0, 0, 0});
    pad(c.record, c.buttons, c.sticks);
    g.call(symbols::sym_ViewStep, {kViewAt});
    // Orbit and pan take two amounts, the other movements one.
    if (c.direct == symbols::sym_instance_view_orbit || c.direct == symbols::sym_instance_view_pan) {
      g.call(c.direct, {kTwin, bits(c.x), bits(c.y)});
    } else {
      g.call(c.direct, {kTwin, bits(c.x)});
    }
    // The twin is stepped as well, so whatever a step does to the requested values happens to both
    // views.
    g.call(symbols::sym_ViewStep, {kTwin});
    EXPECT_EQ(g.floats(kViewAt + kRequestedEye, 3), g.floats(kTwin + kRequestedEye, 3));
    EXPECT_EQ(g.floats(kViewAt + kRequestedTarget, 3), g.floats(kTwin + kRequestedTarget, 3));
    EXPECT_EQ(g.real(kViewAt + kRequestedFov), g.real(kTwin + kRequestedFov));
    EXPECT_EQ(g.floats(kViewAt + kViewEye, 3), g.floats(kViewAt + kRequestedEye, 3)) << "snapped";
  }
}

TEST_F(ViewTest, FollowsCoverTheirShareOrSnap) {
  init();
  g.put_floats(kViewAt + kRequestedEye, {0, 0.9f, 7.5f});  // 5 further back: the distance becomes 7.5
  g.call(symbols::sym_ViewStep, {kViewAt});           // smooth follow is on after init
  // The eye covers a fifth of the way in one step: 2.5 + 0.2 * (7.5 - 2.5) = 3.5.
  EXPECT_NEAR(g.real(kViewAt + kViewEye + 8), 3.5f, 1e-6);
  // Bit 0x20 without 0x10 selects the follow that derives the field of view from the distance
  // between eye and target.
  g.set_word(kViewAt, (g.word(kViewAt) & ~0x30u) | 0x20u);
  g.call(symbols::sym_ViewStep, {kViewAt});
  // The field runs from 10 to 50 degrees over distances 1.5 to 4.5: (3.5 - 1.5) / 3 is 2/3, hence
  // 36.67.
  EXPECT_FLOAT_EQ(g.real(kViewAt + kRequestedFov), 10 + 40 * (2.0f / 3)) << "d = 3.5 in use";
  g.call(symbols::sym_ViewStep, {kViewAt});
  g.put_floats(kViewAt + kViewEye, {0, 0.9f, 6.0f});
  g.call(symbols::sym_ViewStep, {kViewAt});
  EXPECT_FLOAT_EQ(g.real(kViewAt + kRequestedFov), 50.0f) << "beyond 4.5";
  // Requested eye and eye in use are both set to 3, so the distance is the same whichever the step
  // measures.
  g.put_floats(kViewAt + kRequestedEye, {0, 0.9f, 3.0f});
  g.put_floats(kViewAt + kViewEye, {0, 0.9f, 3.0f});
  g.call(symbols::sym_ViewStep, {kViewAt});
  EXPECT_NEAR(g.real(kViewAt + kRequestedFov), 10 + 40 * 0.5f, 1e-5) << "d = 3";
  // With both follow bits clear, the next step must take the requested eye and field over in full.
  g.set_word(kViewAt, g.word(kViewAt) & ~0x30u);
  g.put_floats(kViewAt + kRequestedEye, {1, 2, 3});
  g.set_real(kViewAt + kRequestedFov, 20.0f);
  g.call(symbols::sym_ViewStep, {kViewAt});
  EXPECT_EQ(g.floats(kViewAt + kViewEye, 3), (std::vector<float>{1, 2, 3}));
  EXPECT_FLOAT_EQ(g.real(kViewAt + kViewFov), 20.0f);
  const auto window = g.floats(kViewAt + kWindow, 4);
  EXPECT_NEAR(window[1], 0.6 * 480 * 0.35 * 0.002 * std::tan(20 * M_PI / 180), 1e-6) << "the window follows";
}

// The point goes through the camera world matrix (bytes 304-367), then meets the depth range
// and the side planes.
TEST_F(ViewTest, VisibilityTestsDepthAndTheSidePlanes) {
  init();
  place({1, 2, 3}, {0, 0.5f, -1}, 15);
  const auto w = g.floats(kViewAt + kWorld, 16);
  const auto pl = g.floats(kViewAt + kPlanes, 12);
  int seen = 0, unseen = 0;
  // The grid runs past the far limit on both sides of the camera, and two radii let the same
  // centre fall on either side of a limit.
  for (float x = -40; x <= 40; x += 8) {
    for (float z = -3600; z <= 3600; z += 450) {
      for (float r : {0.5f, 30.0f}) {
        const Vec3 p = {x, 0.5f * x, z};
        double q[3];
        for (int j = 0; j < 3; ++j) q[j] = p[0] * w[j] + p[1] * w[4 + j] + p[2] * w[8 + j] + w[12 + j];
        // A sphere is out when it lies wholly nearer than 0.35, wholly beyond 3500, or more than
        // its radius outside a side plane. The planes go through the eye, so the dot product with
        // the normal is already the distance, and the component known to be zero is left out.
        const bool out = 0.35 > q[2] + r || q[2] - r > 3500 || r < q[0] * pl[3] + q[2] * pl[5] ||
                         r < q[0] * pl[6] + q[2] * pl[8] || r < q[1] * pl[1] + q[2] * pl[2] ||
                         r < q[1] * pl[10] + q[2] * pl[11];
        g.put_floats(kArg, {p[0], p[1], p[2]});
        const u32 got = g.call(symbols::sym_instance_view_visible, {kViewAt, kArg, bits(r)});
        EXPECT_EQ(got, out ? 0u : 1u) << x << "," << z << " r " << r;
        (out ? unseen : seen) += 1;
      }
    }
  }
  // Both outcomes must occur, or the comparisons above would pass for a function that returns a
  // constant.
  EXPECT_GT(seen, 0);
  EXPECT_GT(unseen, 0);
}

TEST_F(ViewTest, APointLandsOnTheScreenThroughTheMatrices) {
  // Projection: x and y kept, w = z; view: a shift of 1 in x; model: identity.
  const std::vector<float> m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0,   // projection
                                1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1,   // view
                                1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // model
  g.put_floats(kArg, m);
  g.put_floats(kArg + 0x100, {1, 0.5f, 4});
  g.call(symbols::sym_instance_point_to_screen, {kViewOut, kArg, kArg + 0x100});
  const auto out = g.floats(kViewOut, 2);
  // The view shift makes the point (2, 0.5, 4) with w = 4, so x / w = 0.5 and the place is 240 +
  // 479 / 2 * 0.5 = 359.75. Screen y grows downward, hence the minus sign below.
  EXPECT_FLOAT_EQ(out[0], 240 + 479 * 2.0f / 8);
  EXPECT_FLOAT_EQ(out[1], 136 - 271 * 0.5f / 8);
  // A point in the eye's plane (w = 0) has no place of its own: the centre.
  g.put_floats(kArg + 0x100, {1, 0.5f, 0});
  g.call(symbols::sym_instance_point_to_screen, {kViewOut, kArg, kArg + 0x100});
  EXPECT_EQ(g.floats(kViewOut, 2), (std::vector<float>{240, 136}));
}

// Inherits the guest reset and adds readers for the fog state, seen either as floats or as raw
// words.
class FogTest : public ViewTest {
 protected:
  std::vector<float> reals() { return g.floats(g.call(symbols::sym_instance_fog_state, {}), 15); }
  // As the tests read it, word 0 holds the flags (0x1 changed, 0x2 fading), 1 the near distance, 4
  // the far distance and 7 the colour in use.
  std::vector<u32> fog_words() { return g.words(g.call(symbols::sym_instance_fog_state, {}), 15); }
};

TEST_F(FogTest, ResetGivesTheDefaultFogAtOnce) {
  g.call(symbols::sym_FogReset, {});
  const auto w = fog_words();
  EXPECT_EQ(w[0], 0x1u) << "changed, not fading";
  EXPECT_EQ(from_bits(w[1]), 0.0f);
  EXPECT_EQ(from_bits(w[4]), 3500.0f);
  EXPECT_EQ(w[7], 0xFFFFFFFFu);
  EXPECT_EQ(from_bits(w[12]), 0.0f);
  EXPECT_EQ(from_bits(w[13]), 3500.0f);
  EXPECT_EQ(w[14], 0xFFFFFFFFu);
  g.call(symbols::sym_FogStep, {});
  EXPECT_EQ(fog_words()[0], 0u) << "every step clears the change";
}

TEST_F(FogTest, AFadeStepsOncePerFrameAndKeepsFarBeyondNear) {
  g.call(symbols::sym_FogReset, {});
  // The default differs from the start of the fade, so a fade that began from the default would
  // show in the first frame.
  g.call(symbols::sym_instance_fog_default, {0xFF000000, bits(0), bits(100)});
  // From (10, 20) in red to (30, 10) in blue over 4 frames.
  g.put_floats(kArg, {10, 30, 20, 10});
  // The floats at kArg are near start, near end, far start and far end, and the two colours are
  // likewise start and end.
  g.call(symbols::sym_instance_fog_start, {4, 0xFF0000FF, 0xFFFF0000, kArg});
  // Four frames show five states, since the first step gives the start itself. Far falls by 2.5 a
  // step, and once it would drop to near or below it is held at near + 0.01: 15 becomes 20.01.
  // Colour bytes are truncated, so a quarter of 255 is 0x3F.
  const struct {
    float near_z, far_z;
    u32 colour;
  } frames[] = {{10, 20, 0xFF0000FF}, {15, 17.5f, 0xFF3F00BF}, {20, 20.01f, 0xFF7F007F},
                {25, 25.01f, 0xFFBF003F}, {30, 30.01f, 0xFFFF0000}};
  for (const auto& f : frames) {
    g.call(symbols::sym_FogStep, {});
    const auto w = fog_words();
    EXPECT_FLOAT_EQ(from_bits(w[1]), f.near_z);
    EXPECT_FLOAT_EQ(from_bits(w[4]), f.far_z);
    EXPECT_EQ(w[7], f.colour);
  }
  EXPECT_EQ(fog_words()[0] & 0x2u, 0u) << "the fade ended";
}

TEST_F(FogTest, SetWithOneFrameGivesTheDefaultFog) {
  g.call(symbols::sym_FogReset, {});
  g.call(symbols::sym_instance_fog_default, {0xFF102030, bits(5), bits(50)});
  // With one frame the colour and distances passed here are not used; the default set above takes
  // effect without a step.
  g.call(symbols::sym_instance_fog_set, {1, 0xFF0000FF, bits(1), bits(2)});
  const auto w = fog_words();
  EXPECT_EQ(from_bits(w[1]), 5.0f);
  EXPECT_EQ(from_bits(w[4]), 50.0f);
  EXPECT_EQ(w[7], 0xFF102030u);
  // The fade call with the same arguments does use them, also at once.
  g.call(symbols::sym_instance_fog_fade_to, {1, 0xFF0000FF, bits(1), bits(2)});
  EXPECT_EQ(fog_words()[7], 0xFF0000FFu);
}

TEST_F(FogTest, EmitSetsTheGeFogRegistersAndTurnsFogOn) {
  g.call(symbols::sym_FogReset, {});
  g.call(symbols::sym_instance_fog_fade_to, {0, 0xFF204060, bits(10), bits(30)});
  // The list must be begun before the emit and run after it, because the registers are read from
  // the executed list.
  g.list_begin();
  g.call(symbols::sym_FogEmit, {});
  const GeRun run = g.run_list();
  ASSERT_EQ(run.error, "") << run.error;
  // A GE command carries 24 bits of data, so the alpha byte of the colour is dropped.
  EXPECT_EQ(run.registers[207] & 0xFFFFFF, 0x204060u);
  EXPECT_EQ(run.registers[205] & 0xFFFFFF, gmo_draw_test::ge_float(30.0f));
  // The GE takes the reciprocal of the range, here 1 / (30 - 10), as a 24-bit float.
  EXPECT_EQ(run.registers[206] & 0xFFFFFF, gmo_draw_test::ge_float(1.0f / 20.0f));
  EXPECT_EQ(run.registers[31] & 1, 1u);
  // Equal distances would mean dividing by zero, so the register must hold 0 instead.
  g.call(symbols::sym_instance_fog_fade_to, {0, 0xFF204060, bits(30), bits(30)});
  g.list_begin();
  g.call(symbols::sym_FogEmit, {});
  EXPECT_EQ(g.run_list().registers[206] & 0xFFFFFF, 0u) << "no range when far = near";
}

}  // namespace
