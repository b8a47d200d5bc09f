// Channels applied to bones and materials with weights, the settle toward the rest pose, the
// rebuilt matrices of a chain against a double-precision model, and the runtime's slerp
// against the maths library's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "gmo_draw_guest.h"
#include "talvok/asset_writer/gmo_model_builder.h"

namespace gmo_draw_test {
namespace {

namespace aw = talvok::asset_writer;

// Both low bits of GmoUpdate's second argument. The material tests below pass 1 alone and still
// expect the settle.
constexpr u32 kSettleAndRebuild = 3;
// Scratch words for channel values and quaternions, 64 KiB past the start of the data area. load()
// copies the model file to that start, so a file longer than 64 KiB would be overwritten by the
// first channel.
constexpr u32 kValues = GmoDrawGuest::kData + 0x10000;

// Three bones in a chain: a rotated root, a child with a kind-2 scale and a pivot, a
// grandchild with a kind-3 scale.
aw::GmoModelSpec chain_model() {
  // host_chain() below repeats these numbers in double precision, so a value changed here has to
  // change there too.
  aw::GmoModelSpec m;
  aw::GmoBoneSpec root;
  root.translation = aw::Vec3{1, 2, 3};
  root.angles_zyx = aw::Vec3{0.3f, -0.2f, 0.5f};
  aw::GmoBoneSpec child;
  child.parent = 0;
  child.translation = aw::Vec3{0, 4, 0};
  child.scale = aw::Vec3{2, 0.5f, 1.5f};
  child.scale_kind = 2;
  child.pivot = aw::Vec3{0.25f, -1, 0.5f};
  // Ordered x, y, z, w: a turn of 45 degrees about z, since sin 22.5 = 0.38268 and cos 22.5 =
  // 0.92388.
  child.quaternion = aw::Vec4{0, 0, 0.38268343f, 0.92387953f};
  aw::GmoBoneSpec tip;
  tip.parent = 1;
  tip.translation = aw::Vec3{0, 3, 1};
  tip.scale = aw::Vec3{0.5f, 2, 1};
  tip.scale_kind = 3;
  m.bones = {root, child, tip};
  return m;
}

// Drives bones of a freshly loaded chain. A test applies channels, which change the bone at once,
// then calls update(), which gives the weight still missing from 1 to the rest pose and rebuilds
// the matrices.
class AnimateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_ = g.load(aw::write_gmo_model(chain_model()));
    ASSERT_NE(model_, 0u);
    // Field offsets are asked from the guest, so the tests hold no copy of the bone's layout. The
    // loop includes kBlendMatrices, the last enumerator, hence the array's one extra element.
    for (u32 f = 0; f <= kBlendMatrices; ++f) fields_[f] = g.call(symbols::sym_draw_bone_field, {f});
  }
  u32 bone(u32 i) { return g.call(symbols::sym_GmoGetBone, {model_, i}); }
  u32 field(u32 b, BoneField f) { return bone(b) + fields_[f]; }
  std::vector<float> read(u32 b, BoneField f, u32 n) { return g.floats(field(b, f), n); }
  // The values go through kValues in guest memory, which the next call overwrites, and the weight
  // travels as the bit pattern of a float in an integer argument.
  void channel(u32 b, u32 ch, const std::vector<float>& values, float weight) {
    g.put_floats(kValues, values);
    g.call(symbols::sym_draw_bone_channel, {bone(b), ch, kValues, static_cast<u32>(values.size()), bits(weight)});
  }
  void update() { g.call(symbols::sym_GmoUpdate, {model_, kSettleAndRebuild}); }

  GmoDrawGuest g;
  u32 model_ = 0;
  std::array<u32, kBlendMatrices + 1> fields_{};
};

// A channel blends in with t = weight / total so far. The first has t = 0.5 / 0.5 = 1 and replaces
// the rest value; the second has t = 0.5 / 1.0, so x goes from 10 to 15, y from 20 to 30 and z
// from 30 to 40.
TEST_F(AnimateTest, TwoHalfChannelsAverageAndStay) {
  channel(2, 0x48, {10, 20, 30}, 0.5f);
  channel(2, 0x48, {20, 40, 50}, 0.5f);
  EXPECT_EQ(read(2, kTranslation, 3), (std::vector<float>{15, 30, 40}));
  update();
  EXPECT_EQ(read(2, kTranslation, 3), (std::vector<float>{15, 30, 40})) << "total 1.0: no settle";
}

TEST_F(AnimateTest, APartialChannelIsCompletedWithRest) {
  channel(2, 0x48, {10, 20, 30}, 0.3f);
  EXPECT_EQ(read(2, kTranslation, 3), (std::vector<float>{10, 20, 30})) << "t = 0.3 / 0.3";
  update();
  // The missing 0.7 comes from the tip's rest translation: x = 3 + 0 = 3, y = 6 + 2.1 = 8.1, z = 9
  // + 0.7 = 9.7.
  const std::vector<float> t = read(2, kTranslation, 3);
  const float rest[3] = {0, 3, 1}, ch[3] = {10, 20, 30};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(t[i], 0.3f * ch[i] + 0.7f * rest[i], 1e-5f);
}

TEST_F(AnimateTest, ABoneNotDrivenInTheNextFrameReturnsToRest) {
  channel(1, 0x4B, {0, 0.70710678f, 0, 0.70710678f}, 1.0f);
  update();
  EXPECT_NEAR(read(1, kRotation, 4)[1], 0.70710678f, 1e-6f);
  // The first update kept the fully weighted turn about y and closed its frame. With no channel
  // since then the total weight is 0, so this update restores the rest turn about z.
  update();
  const std::vector<float> q = read(1, kRotation, 4);
  EXPECT_NEAR(q[2], 0.38268343f, 1e-6f);
  EXPECT_NEAR(q[3], 0.92387953f, 1e-6f);
}

TEST_F(AnimateTest, VisibilityRoundsHalfUp) {
  // The 2.6 case shows that the field holds a rounded number and not a flag clamped to 0 or 1: 2.6
  // + 0.5 = 3.1, cut to 3.
  const std::pair<float, u32> cases[] = {{0.4f, 0}, {0.5f, 1}, {2.6f, 3}};
  for (const auto& [value, expected] : cases) {
    g.call(symbols::sym_draw_set_visibility, {bone(0), bits(value)});
    EXPECT_EQ(g.word(field(0, kVisibility)), expected) << value;
  }
}

TEST_F(AnimateTest, AFirstChannelOfWeightZeroKeepsTheValue) {
  channel(2, 0x48, {10, 20, 30}, 0.0f);
  const std::vector<float> kept = read(2, kTranslation, 3);
  EXPECT_EQ(kept, (std::vector<float>{0, 3, 1})) << "no 0 / 0";
  update();
  EXPECT_EQ(read(2, kTranslation, 3), (std::vector<float>{0, 3, 1}));
  // A NaN in the rotation, the scale or a parent would not show in the translation above, but it
  // would spread into the world matrix.
  const std::vector<float> world = read(2, kWorld, 16);
  for (float v : world) EXPECT_FALSE(std::isnan(v));
}

TEST_F(AnimateTest, MorphWeightsAreKeptToEight) {
  std::vector<float> weights(12);
  // Twelve weights from 0.05 to 0.60 are offered; the eighth, 0.40, is the last one kept. The heap
  // check below would notice the other four being written past the block.
  for (int i = 0; i < 12; ++i) weights[i] = 0.05f * static_cast<float>(i + 1);
  channel(0, 0x43, weights, 1.0f);
  EXPECT_EQ(g.word(field(0, kMorphCount)), 8u);
  // The bone field holds a pointer to the weights, so it takes one read for the address and
  // another for the floats.
  EXPECT_EQ(g.floats(g.word(field(0, kMorphWeights)), 8), std::vector<float>(weights.begin(), weights.begin() + 8));
  EXPECT_EQ(g.call(symbols::sym_draw_heap_check, {}), 1u);
  update();
  // Two updates are needed: the first still sees this frame's full weight and keeps the channel,
  // the second finds the bone undriven.
  update();
  EXPECT_EQ(g.floats(g.word(field(0, kMorphWeights)), 8), (std::vector<float>{1, 0, 0, 0, 0, 0, 0, 0}))
      << "a bone loaded without weights settles to the first target";
}

TEST_F(AnimateTest, ScaleChannelsReplaceTheKind) {
  channel(1, 0x4C, {3, 3, 3}, 1.0f);
  // Bits 0x1C of the flags tell the scale kind. The child's rest kind 2 reads as 0x8, and channel
  // 0x4C has to clear that bit as well as set 0x4, or two kinds would hold at once.
  EXPECT_EQ(g.word(field(1, kFlags)) & 0x1C, 0x4u);
  update();
  update();
  EXPECT_EQ(g.word(field(1, kFlags)) & 0x1C, 0x8u) << "the settle brings the rest kind back";
  EXPECT_EQ(read(1, kScale, 3), (std::vector<float>{2, 0.5f, 1.5f}));
}

// The chain's world matrices in double precision, following the same rules.
struct HostBone {
  std::array<double, 3> t, s, pivot;
  std::array<double, 4> q;
  // -1 marks a root. A parent must stand before its children, because host_chain() makes one pass
  // and reads the parent's finished results.
  int parent;
  // Kind 1 scales the bone's own matrix. Kinds 2 and 3 leave the matrix unscaled and record a
  // pending scale that also moves the children.
  int kind;
  bool has_pivot;
};

using DMat = std::array<double, 16>;

// Row-major product for row vectors: the left factor is applied first, so a local matrix goes left
// of its parent's world matrix. The result must start at zero because the loop accumulates into
// it.
DMat dmul(const DMat& a, const DMat& b) {
  DMat out{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      for (int k = 0; k < 4; ++k) out[4 * r + c] += a[4 * r + k] * b[4 * k + c];
    }
  }
  return out;
}

// Rows are the turned axes, to match row vectors. The 45-degree turn about z gives a first row of
// 0.7071, 0.7071, 0. The quaternion must have unit length, as nothing here normalises it.
DMat from_quat(const std::array<double, 4>& q) {
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  return {1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * z * w, 2 * x * z - 2 * y * w, 0,
          2 * x * y - 2 * z * w, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * x * w, 0,
          2 * x * z + 2 * y * w, 2 * y * z - 2 * x * w, 1 - 2 * x * x - 2 * y * y, 0,
          0, 0, 0, 1};
}

// Product of three half-angle turns, x applied first, then y, then z. With ax and ay zero it
// reduces to 0, 0, sin(az / 2), cos(az / 2).
std::array<double, 4> zyx_quat(double ax, double ay, double az) {
  const double cx = std::cos(ax / 2), sx = std::sin(ax / 2), cy = std::cos(ay / 2), sy = std::sin(ay / 2);
  const double cz = std::cos(az / 2), sz = std::sin(az / 2);
  return {sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz,
          cx * cy * cz + sx * sy * sz};
}

std::vector<DMat> host_chain(std::vector<std::array<double, 3>>* pending_out) {
  const std::vector<HostBone> bones = {
      {{1, 2, 3}, {1, 1, 1}, {0, 0, 0}, zyx_quat(0.3, -0.2, 0.5), -1, 1, false},
      {{0, 4, 0}, {2, 0.5, 1.5}, {0.25, -1, 0.5}, {0, 0, 0.38268343, 0.92387953}, 0, 2, true},
      {{0, 3, 1}, {0.5, 2, 1}, {0, 0, 0}, {0, 0, 0, 1}, 1, 3, false},
  };
  std::vector<DMat> world(bones.size());
  std::vector<std::array<double, 3>> pending(bones.size(), {1, 1, 1});
  std::vector<bool> has_pending(bones.size(), false);
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const HostBone& b = bones[i];
    DMat w = from_quat(b.q);
    // Scaling the rows stretches along the bone's own axes, before the rotation. Of these bones
    // the root alone takes this branch, with a scale of 1.
    if (b.kind == 1) {
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) w[4 * r + c] *= b.s[r];
      }
    }
    for (int k = 0; k < 3; ++k) w[12 + k] = b.t[k];
    const int p = b.parent;
    std::array<double, 3> s = {1, 1, 1};
    // The parent's pending scale is missing from its world matrix, so the child's offset has to be
    // stretched here. The tip's offset 0, 3, 1 under the child's 2, 0.5, 1.5 becomes 0, 1.5, 1.5.
    if (p >= 0 && has_pending[p]) {
      s = pending[p];
      for (int k = 0; k < 3; ++k) w[12 + k] *= s[k];
    }
    // The own scale multiplies what was inherited: the tip gets 2 * 0.5, 0.5 * 2, 1.5 * 1 = 1, 1,
    // 1.5.
    if (b.kind == 2 || b.kind == 3) {
      for (int k = 0; k < 3; ++k) s[k] *= b.s[k];
      has_pending[i] = true;
    }
    // A kind-3 scale moves the children's offsets but is divided out of the scale they inherit, so
    // its components must not be zero. The one kind-3 bone here is the last and has no child.
    if (p >= 0 && bones[p].kind == 3) {
      for (int k = 0; k < 3; ++k) s[k] /= bones[p].s[k];
    }
    // Stored before the pivot step, which reads the bone's own pending scale back.
    pending[i] = s;
    if (b.has_pivot) {
      const std::array<double, 3> q = p >= 0 && has_pending[p] ? pending[p] : std::array<double, 3>{1, 1, 1};
      const std::array<double, 3> own = has_pending[i] ? pending[i] : std::array<double, 3>{1, 1, 1};
      const double ps[3] = {b.pivot[0] * own[0], b.pivot[1] * own[1], b.pivot[2] * own[2]};
      for (int c = 0; c < 3; ++c) {
        // Shifts the offset so the pivot point stays in place under scale and turn. For the child
        // the scaled pivot is 0.5, -0.5, 0.75, which turns to 0.7071, 0, 0.75. The offset 0, 4, 0
        // gains 0.25 - 0.7071, -1 - 0 and 0.5 - 0.75, giving -0.4571, 3, -0.25.
        w[12 + c] += b.pivot[c] * q[c] - (ps[0] * w[c] + ps[1] * w[4 + c] + ps[2] * w[8 + c]);
      }
    }
    world[i] = p >= 0 ? dmul(w, world[p]) : w;
  }
  *pending_out = pending;
  return world;
}

TEST_F(AnimateTest, TheChainMatchesADoublePrecisionModel) {
  update();
  std::vector<std::array<double, 3>> pending;
  const std::vector<DMat> expected = host_chain(&pending);
  for (u32 b = 0; b < 3; ++b) {
    SCOPED_TRACE("bone " + std::to_string(b));
    const std::vector<float> world = read(b, kWorld, 16);
    for (int i = 0; i < 16; ++i) {
      // The tolerance is relative for elements above 1 and absolute below, so that elements near
      // zero are not held to an impossible precision.
      EXPECT_NEAR(world[i], expected[b][i], 1e-5 * std::max(1.0, std::abs(expected[b][i]))) << i;
    }
    // The root is of kind 1 and records no pending scale; the model's 1, 1, 1 for it is just the
    // starting value.
    if (b > 0) {
      const std::vector<float> s = read(b, kPendingScale, 3);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(s[k], pending[b][k], 1e-6);
    }
  }
}

TEST_F(AnimateTest, BoneMatrixAppliesThePendingScaleOnce) {
  update();
  // Copied to the host first, because GmoBoneMatrix scales the world matrix in place and returns
  // its address.
  const std::vector<float> before = read(1, kWorld, 16);
  const std::vector<float> scale = read(1, kPendingScale, 3);
  const u32 at = g.call(symbols::sym_GmoBoneMatrix, {bone(1)});
  EXPECT_EQ(at, field(1, kWorld));
  // A second call must change nothing. Applied twice, the child's 0.5 along y would become 0.25.
  g.call(symbols::sym_GmoBoneMatrix, {bone(1)});
  const std::vector<float> after = read(1, kWorld, 16);
  // Row 3 is the translation, which the pending scale is not expected to touch, so it stays out of
  // the comparison.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(after[4 * r + c], before[4 * r + c] * scale[r]);
  }
  EXPECT_EQ(g.word(field(1, kFlags)) & 0x80000000u, 0u);
}

// Runs the runtime's slerp and the maths library's on the same inputs. Both helpers place a, b and
// the result 16 bytes apart from kValues on, four floats apiece.
class SlerpTest : public ::testing::Test {
 protected:
  std::vector<float> gmo(const std::vector<float>& a, const std::vector<float>& b, float t) {
    g.put_floats(kValues, a);
    g.put_floats(kValues + 16, b);
    g.call(symbols::sym_draw_slerp, {kValues + 32, kValues, kValues + 16, bits(t)});
    return g.floats(kValues + 32, 4);
  }
  std::vector<float> maths(const std::vector<float>& a, const std::vector<float>& b, float t) {
    g.put_floats(kValues, a);
    g.put_floats(kValues + 16, b);
    g.call(symbols::sym_draw_math_slerp, {kValues + 32, kValues, kValues + 16, bits(t)});
    return g.floats(kValues + 32, 4);
  }
  GmoDrawGuest g;
};

TEST_F(SlerpTest, EndsAndShortArc) {
  const std::vector<float> a = {0, 0, 0, 1}, b = {0, 0.70710678f, 0, 0.70710678f};
  // A t outside 0 to 1 must give an end exactly, hence the comparison without tolerance.
  EXPECT_EQ(gmo(a, b, 1.5f), b);
  EXPECT_EQ(gmo(a, b, -0.5f), a);
  const std::vector<float> half = gmo(a, b, 0.5f);
  EXPECT_NEAR(half[1], 0.38268343f, 1e-6f);
  EXPECT_NEAR(half[3], 0.92387953f, 1e-6f);
  // The far copy of b: the shorter arc is taken, to the negated quarter turn.
  const std::vector<float> far = {0, -0.70710678f, 0, -0.70710678f};
  // The dot product of a and far is -0.7071; the negative sign is what calls for the flip, and the
  // result equals the half turn above.
  const std::vector<float> short_arc = gmo(a, far, 0.5f);
  EXPECT_NEAR(short_arc[1], 0.38268343f, 1e-6f);
  EXPECT_NEAR(short_arc[3], 0.92387953f, 1e-6f);
}

TEST_F(SlerpTest, NearlyEqualRotationsBlendLinearlyUnlikeTheMathsLibrary) {
  // d = cos(0.05) = 0.99875 lies above the runtime's threshold 0.998047.
  const std::vector<float> a = {0, 0, 0, 1}, b = {0, 0.04997917f, 0, 0.99875026f};
  const std::vector<float> linear = gmo(a, b, 0.5f);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(linear[i], 0.5f * a[i] + 0.5f * b[i]) << "weights 1 - t, t";
  const std::vector<float> spherical = maths(a, b, 0.5f);
  EXPECT_NE(linear, spherical);
  // b is a half angle of 0.05, so the true midpoint has sin(0.025) = 0.0249974. The linear blend
  // gives 0.0249896, which this tolerance would reject.
  EXPECT_NEAR(spherical[1], std::sin(0.025f), 1e-6f);
  // The middle of the chord between two unit quaternions lies inside the sphere, here at length
  // cos(0.025) = 0.99969.
  const float length = std::sqrt(linear[1] * linear[1] + linear[3] * linear[3]);
  EXPECT_LT(length, 1.0f) << "not renormalised";
}

// Drives one material of a model without bones. colours_ is the address of its colour block, in
// which the tests read the diffuse at +4 and the ambient at +16.
class MaterialAnimateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    aw::GmoModelSpec m;
    aw::GmoMaterialSpec material;
    material.diffuse = aw::GmoColour{aw::Vec4{1, 1, 1, 1}, 0};
    material.value_a = 2.0f;
    m.materials = {material};
    model_ = g.load(aw::write_gmo_model(m));
    ASSERT_NE(model_, 0u);
    material_ = g.call(symbols::sym_GmoGetMaterial, {model_, 0});
    colours_ = material_ + g.call(symbols::sym_draw_material_colours, {});
  }
  void channel(u32 ch, const std::vector<float>& values, float weight) {
    g.put_floats(kValues, values);
    g.call(symbols::sym_draw_material_channel, {material_, ch, kValues, 0, bits(weight)});
  }
  GmoDrawGuest g;
  u32 model_ = 0, material_ = 0, colours_ = 0;
};

TEST_F(MaterialAnimateTest, ColoursBlendAsFloatsAndSettle) {
  channel(0x82, {0, 0.5f, 1, 1}, 1.0f);
  // Red sits in the low byte and fractions are cut: 0 gives 00, 0.5 * 255 = 127.5 gives 7F, and
  // blue and alpha give FF.
  EXPECT_EQ(g.word(colours_ + 4), 0xFFFF7F00u);
  EXPECT_EQ(g.word(colours_ + 16), 0xFFFF7F00u) << "no ambient given: the diffuse feeds it";
  g.call(symbols::sym_GmoUpdate, {model_, 1});
  // As with bones, the first update keeps a channel of full weight and the second, with nothing
  // driven, returns to rest.
  g.call(symbols::sym_GmoUpdate, {model_, 1});
  EXPECT_EQ(g.word(colours_ + 4), 0xFFFFFFFFu) << "back at rest";
}

TEST_F(MaterialAnimateTest, AHalfWeightLeavesHalfOfTheRest) {
  channel(0x82, {0, 0, 0, 1}, 0.5f);
  EXPECT_EQ(g.word(colours_ + 4), 0xFF000000u);
  g.call(symbols::sym_GmoUpdate, {model_, 1});
  // Black was stored whole at first, since t = 0.5 / 0.5. The settle then adds half of the white
  // rest: 0.5 * 255 = 127.5, cut to 7F, while alpha stays at 1.
  EXPECT_EQ(g.word(colours_ + 4), 0xFF7F7F7Fu);
}

}  // namespace
}  // namespace gmo_draw_test
