// .bam posing over a writer-made skeleton: the node matrix in each rotation order against a
// double-precision model, both key forms, node 1's swap, the second matrix, the cursors' one
// key a frame, seeks by half, and BamStep's loop restart and end.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>

#include "instance_guest.h"
#include "instance_models.h"
#include "talvok/asset_writer/keyframe_writer.h"

namespace {

using namespace instance_test;
using namespace talvok::asset_writer;

constexpr u32 kKeyframes = 812;
constexpr u32 kCursors = 308;
constexpr u32 kMatrixMode = 0x2, kChanged = 0xE00, kSecond = 0x4000000, kNoPosition = 0x8000000, kRestOffset = 0x100;


// The rotation about one axis by a 16-bit angle: the identity with the two other axes turned.
M axis_rotation(int axis, double radians) {
  // Rounds the angle as a 16-bit angle would: 10430.378 is 65536 / 2 pi, the product is taken in
  // single precision and truncated, so 1.125 radians becomes 11734 units. Without this the model
  // would be finer than the angles it is compared with.
  const double angle = static_cast<int32_t>(static_cast<float>(radians) * 10430.378f) * 2 * kPi / 65536;
  M m = identity();
  // The two turned axes follow in cyclic order, which fixes the signs: for axis 1, a is 2 and b is
  // 0, so the positive sine lands in row 2, column 0.
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  m[4 * a + a] = std::cos(angle);
  m[4 * a + b] = std::sin(angle);
  m[4 * b + a] = -std::sin(angle);
  m[4 * b + b] = std::cos(angle);
  return m;
}

// Rotations in the order (6 and above as 0), each applied over the one before, rows scaled, the
// position as row 3.
M pose(int order, const std::array<double, 3>& r, const std::array<double, 3>& s, const std::array<double, 3>& t) {
  const int orders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};
  M m = identity();
  // Order 1, for example, ends as mul(R0, mul(R2, R1)). An order of 6 reads row 0 rather than past
  // the table.
  for (int axis : orders[order < 6 ? order : 0]) m = mul(axis_rotation(axis, r[axis]), m);
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 4; ++i) m[4 * row + i] *= s[row];
  m[12] = t[0], m[13] = t[1], m[14] = t[2], m[15] = 1;
  return m;
}

// Runs the guest's functions on a six-bone model and reads the results back from guest memory. A
// test calls load first, since model stays 0 and the addresses derived from it mean nothing before
// that.
class BamPoseTest : public testing::Test {
 protected:
  void load(const BamFileSpec& spec) {
    g.reset({{"f.gmo", named_model(bone_names(6), {})}, {"k.bam", write_bam(spec)}});
    g.call(symbols::sym_MdlSystemInit, {});
    model = g.call(symbols::sym_MdlCreate, {g.string("f"), 0, 1});
    ASSERT_NE(model, 0u);
    const u32 entry = g.call(symbols::sym_find_resource, {g.string("k", 1), 0x8});
    ASSERT_NE(entry, 0u);
    // The resource entry is written straight into the model, and every node is put in matrix mode,
    // so that the poses leave matrices for expect_matrix to read. The assertions above leave only
    // load, not the test that called it.
    g.set_word(model + kKeyframes, entry);
    for (u32 n = 0; n < 6; ++n) g.set_word(state(n), g.word(state(n)) | kMatrixMode);
  }
  u32 state(u32 n) { return g.word(model + kNodeStates) + n * kNodeBytes; }
  void apply(float time, bool swap = false) {
    g.call(symbols::sym_instance_bam_apply, {model, bits(time), swap ? 1u : 0u});
  }
  void expect_matrix(u32 n, const M& want, double tolerance = 2e-3) {
    const std::vector<float> got = g.floats(state(n) + kNodeMatrix, 16);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "element " << i;
  }
  // One word per channel: the lower 16 bits are the current key, the upper 16 the saved start key.
  u32 cursor(u32 n, u32 channel) { return g.word(state(n) + kCursors + 4 * channel); }
  InstanceGuest g;
  u32 model = 0;
};

// A record with a single key at time 0 in the translation, scale and rotation channels, so there
// is no pair of keys to blend and the pose is exactly the given values.
BamRecordSpec still(u8 node, u8 order, std::array<float, 3> t, std::array<float, 3> s, std::array<float, 3> r) {
  BamRecordSpec record;
  record.node = node;
  record.rotation_order = order;
  record.channels = {std::vector<BamKeySpec>{{0, t}}, {{0, s}}, {{0, r}}};
  return record;
}

TEST_F(BamPoseTest, NodeMatrixInEachRotationOrderAndBothKeyForms) {
  const std::array<float, 3> t = {10, 20, 30}, s = {2, 3, 0.5f}, r = {0.3f, -0.5f, 1.125f};
  for (bool short_keys : {false, true}) {
    // Order 6 is included to check that it poses as order 0.
    for (u8 order = 0; order <= 6; ++order) {
      SCOPED_TRACE(std::string(short_keys ? "16-bit" : "float") + " keys, order " + std::to_string(order));
      load({short_keys, 0, {still(3, order, t, s, r)}});
      apply(0.0f);
      // The short form keeps just the upper 16 bits of a float, so the expectation must lose the
      // same bits: 0.3 is 0x3E99999A and becomes 0x3E990000, or 0.298828125.
      const auto widen = [&](float v) -> double {
        if (!short_keys) return v;
        return std::bit_cast<float>(std::bit_cast<u32>(v) & 0xFFFF0000u);
      };
      // Translation: a tenth of the key less the bone's rest translation (1, 0, 0).
      expect_matrix(3, pose(order, {widen(r[0]), widen(r[1]), widen(r[2])}, {widen(s[0]), widen(s[1]), widen(s[2])},
                            {widen(t[0]) * 0.1 - 1, widen(t[1]) * 0.1, widen(t[2]) * 0.1}));
    }
  }
}

TEST_F(BamPoseTest, NodeOneTranslationSwapsOnlyInTheSwappedPose) {
  load({false, 0, {still(1, 0, {10, 20, 30}, {1, 1, 1}, {0, 0, 0}), still(2, 0, {10, 20, 30}, {1, 1, 1}, {0, 0, 0})}});
  apply(0.0f, true);
  // The tenth of the key is (1, 2, 3); the swap makes it (2, 3, 1), and the rest translation comes
  // off x afterwards. Node 2 has the same keys in the same pose and must stay unswapped.
  expect_matrix(1, pose(0, {0, 0, 0}, {1, 1, 1}, {2 - 1, 3, 1}), 1e-5);
  expect_matrix(2, pose(0, {0, 0, 0}, {1, 1, 1}, {1 - 1, 2, 3}), 1e-5);
  apply(0.0f, false);
  expect_matrix(1, pose(0, {0, 0, 0}, {1, 1, 1}, {1 - 1, 2, 3}), 1e-5);
}

TEST_F(BamPoseTest, SecondMatrixFromTheNodeStateUnderItsFlags) {
  const std::array<double, 3> r = {0.25, 0.5, -0.75}, s = {1, 2, 1}, t = {5, 6, 7};
  const std::array<double, 3> own_r = {0.5, 0, 0.25}, own_s = {2, 2, 3}, own_t = {1, 2, 3};
  // The keyed matrix; second is the one made from the node state's own angles, scale and position.
  // The values differ throughout, so a product taken in the wrong order shows.
  const M first = pose(0, r, s, {t[0] * 0.1 - 1, t[1] * 0.1, t[2] * 0.1});
  const M second = pose(0, own_r, own_s, own_t);
  struct Case {
    const char* what;
    u32 flags;
    std::function<M(const M&)> want;
  };
  // Each of the last three cases sets a different bit of kChanged, and the second case shows that
  // kSecond without such a bit leaves the keyed matrix alone.
  const Case cases[] = {
      {"no second matrix", 0, [&](const M&) { return first; }},
      {"flag without a change", kSecond, [&](const M&) { return first; }},
      {"local times second", kSecond | 0x200, [&](const M&) { return mul(first, second); }},
      {"without position, then the position again", kSecond | 0x400 | kNoPosition,
       [&](const M&) {
         M f = first;
         // The position is cleared before the product and written back after it, so neither the
         // second matrix's position nor the rest matrix's reaches the result.
         f[12] = f[13] = f[14] = 0;
         M out = mul(f, second);
         out[12] = first[12], out[13] = first[13], out[14] = first[14], out[15] = 1;
         return out;
       }},
      {"and the rest matrix first", kSecond | 0x800 | kNoPosition | kRestOffset,
       [&](const M& rest) {
         M f = first;
         f[12] = f[13] = f[14] = 0;
         M out = mul(rest, mul(f, second));
         out[12] = first[12], out[13] = first[13], out[14] = first[14], out[15] = 1;
         return out;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load({false, 0, {still(3, 0, {5, 6, 7}, {1, 2, 1}, {0.25f, 0.5f, -0.75f})}});
    const u32 at = state(3);
    // The change and rest bits are cleared first so that only the flags of the case decide the
    // outcome.
    g.set_word(at, (g.word(at) & ~kChanged & ~kRestOffset) | kMatrixMode | c.flags);
    g.put_floats(at + kNodeAngles, {0.5f, 0, 0.25f, 0});
    g.put_floats(at + kNodeScale, {2, 2, 3, 0});
    g.put_floats(at + kNodePosition, {1, 2, 3, 0});
    // A quarter turn about x with position (4, 5, 6). The keyed position still loses 1 in x, so
    // the rest translation subtracted there is not read from this matrix.
    const std::vector<float> rest = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 4, 5, 6, 1};
    g.put_floats(at + kNodeRest, rest);
    apply(0.0f);
    M rest_m{};
    for (int i = 0; i < 16; ++i) rest_m[i] = rest[i];
    expect_matrix(3, c.want(rest_m));
  }
}

TEST_F(BamPoseTest, CursorsAdvanceOneKeyAFrameAndSeeksSetHalves) {
  BamRecordSpec record;
  record.node = 3;
  // Key k is worth k * k after the tenth. Squares give each pair of keys its own slope, so reading
  // the wrong pair changes the value.
  for (int k = 0; k < 9; ++k) record.channels[0].push_back({static_cast<float>(k), {{10.0f * k * k, 0, 0}}});
  load({false, 0, {record}});
  // A step far ahead lags: each pose takes one key, the value read off the pair it has.
  for (u32 frame = 1; frame <= 7; ++frame) {
    apply(5.0f);
    const u32 lo = frame < 5 ? frame : 5;
    EXPECT_EQ(cursor(3, 0), lo) << "frame " << frame;
    const double a = lo * lo, b = (lo + 1.0) * (lo + 1.0);  // a tenth of the keys
    // The pair at the cursor is extended to the asked time. On frame 1 the keys are 1 and 4, so
    // the value is 1 + 4 * 3 - 1 = 12; from frame 5 on it is 25 - 1 = 24.
    const double want = a - std::fabs(5.0 - lo) / 1.0 * (a - b) - 1;
    EXPECT_NEAR(g.real(state(3) + kNodeMatrix + 48), want, 1e-4) << "frame " << frame;
  }
  // Three poses bring the cursor from 5 to 8, the last key; the fourth shows that it stays there,
  // and the value is not extended past that key.
  apply(8.5f);
  apply(8.5f);
  apply(8.5f);
  apply(8.5f);
  EXPECT_EQ(cursor(3, 0), 8u) << "held on the last key";
  EXPECT_NEAR(g.real(state(3) + kNodeMatrix + 48), 64 - 1, 1e-4);

  // Half 0 sets both halves of the cursor, 1 the current key and 2 the saved start. Unlike a pose,
  // a seek goes directly to the last key not after the time: 4.5 gives key 4.
  const auto seek = [&](u32 half, float time) { g.call(symbols::sym_instance_bam_seek, {model, half, bits(time)}); };
  seek(0, 4.5f);
  EXPECT_EQ(cursor(3, 0), 4u << 16 | 4u);
  seek(1, 6.0f);
  EXPECT_EQ(cursor(3, 0), 4u << 16 | 6u);
  seek(2, 2.25f);
  EXPECT_EQ(cursor(3, 0), 2u << 16 | 6u);
  EXPECT_EQ(cursor(3, 1), 0u) << "a channel without keys is not sought";
  // The reset copies the saved start over the current key: 2 and 6 become 2 and 2.
  g.call(symbols::sym_BamResetCursors, {model});
  EXPECT_EQ(cursor(3, 0), 2u << 16 | 2u);
  // Setting by number also reaches channels without keys, unlike a seek, which is why channel 2
  // now reads 7.
  g.call(symbols::sym_BamSetAllCursors, {model, 7, 1});
  EXPECT_EQ(cursor(3, 0), 2u << 16 | 7u);
  EXPECT_EQ(cursor(3, 2), 7u);
  // The list is a node number followed by one key for each channel. With half 2 these go into the
  // saved starts, and the current keys stay at 7.
  const u32 list = g.put_words(InstanceGuest::kData, {3, 1, 2, 3});
  g.call(symbols::sym_BamSetCursors, {model, list, 2});
  EXPECT_EQ(cursor(3, 0), 1u << 16 | 7u);
  EXPECT_EQ(cursor(3, 2), 3u << 16 | 7u);
}

TEST_F(BamPoseTest, StepLoopsFromTheSavedCursorsOrHoldsTheEnd) {
  BamRecordSpec record;
  record.node = 3;
  for (int k = 0; k < 5; ++k) record.channels[0].push_back({static_cast<float>(k), {{10.0f * k, 0, 0}}});
  load({false, 0, {record}});
  constexpr u32 kTimer = InstanceGuest::kData + 0x100;
  for (u32 loop : {1u, 0u}) {
    SCOPED_TRACE(loop ? "looped" : "once");
    // Both halves start at key 1, matching the start time of 1.0, so the looped run has a saved
    // start to return to.
    g.call(symbols::sym_BamSetAllCursors, {model, 1, 0});
    g.put_words(kTimer, {loop, bits(1.0f), bits(3.0f), bits(1.0f), bits(1.0f), bits(0.75f)});
    std::vector<float> times;
    for (int s = 0; s < 4; ++s) {
      g.call(symbols::sym_BamStep, {model, kTimer, 0});
      times.push_back(g.real(kTimer + 12));
    }
    if (loop) {
      // Each step adds 0.75. The third would reach 3.25, past the end at 3.0, and restarts at
      // exactly 1.0; the overshoot of 0.25 is dropped.
      EXPECT_EQ(times, (std::vector<float>{1.75f, 2.5f, 1.0f, 1.75f}));
      EXPECT_EQ(cursor(3, 0), 1u << 16 | 1u) << "back to the saved start at the restart";
      EXPECT_EQ(g.word(kTimer) & 0x2, 0u);
    } else {
      // Without the loop the third step is held at 3.0 and the fourth stays there, with bit 0x2 of
      // the timer's first word set.
      EXPECT_EQ(times, (std::vector<float>{1.75f, 2.5f, 3.0f, 3.0f}));
      EXPECT_EQ(g.word(kTimer) & 0x2, 0x2u) << "finished";
      EXPECT_NEAR(g.real(state(3) + kNodeMatrix + 48), 3 - 1, 1e-4) << "posed at the end time";
    }
  }
}

}  // namespace
