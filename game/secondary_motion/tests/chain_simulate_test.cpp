// The recompiled simulation held against a double-precision model for 600 frames of a
// driven parent: chains of 1, 3, 6 and 8 joints along each axis, the root flags, a half-rate
// joint, mirrored rest matrices, a scaled model, and angle limits that are reached.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chain_engine_fixture.h"
#include "chain_sim_model.h"
#include "chain_test_words.h"

namespace chain_test {
namespace {

constexpr int kFirst = 4;  // the chain's first node; bone 3 is the driven parent
// Bind offset of each joint from its parent, along the chain's axis.
constexpr double kBone = 0.15;
constexpr double kPi = 3.14159265358979323846;

// The case tables fill this by position, so a field inserted in the middle would silently shift
// their values. joint1_flags goes to the second joint and is ignored in a chain of one.
struct SimCase {
  const char* what;
  int joints;
  u32 chain_flags;
  u32 joint1_flags = 0;
  bool mirrored = false;
  bool scaled = false;
  bool limited = false;
  int order = 0;
};

// The parent's place in frame t: drifting forward while it sways and turns.
Mat4d driven_parent(int t) {
  // 10430.378 is the number of 16-bit units in a radian, so the yaw peaks at about 2607 units. The
  // parent moves roughly 0.03 to 0.08 per frame, between the model's inertia thresholds of 0.005
  // and 0.3.
  const double yaw = 0.25 * std::sin(2 * kPi * t / 80.0), pitch = 0.15 * std::sin(2 * kPi * t / 55.0);
  Mat4d m = multiply(rotation(0, static_cast<int32_t>(pitch * 10430.378)),
                     rotation(1, static_cast<int32_t>(yaw * 10430.378)));
  m[12] = 0.05 * t + 0.2 * std::sin(2 * kPi * t / 60.0);
  m[13] = 0.2 * std::sin(2 * kPi * t / 45.0);
  m[14] = 0.01 * t;
  return m;
}

Mat4d to_double(const Mat4& m) {
  Mat4d out;
  for (int i = 0; i < 16; ++i) out[i] = m[i];
  return out;
}

class ChainSimulateTest : public ::testing::Test {
 protected:
  ChainGuest guest;
  EngineFixture fx{guest};

  void set_state(int node, const Mat4& rest, int order) {
    // Must hold the same rest matrix and order as model.rest and model.order, or the two sides
    // measure angles from different bases.
    const u32 at = symbols::sym_engine_states + kNodeStateBytes * static_cast<u32>(node);
    guest.put(at + 240, rest);
    guest.set_word(at + 224, static_cast<u32>(order));
  }

  // Copies everything a joint carries between frames except its flags, so the half-rate toggle
  // stays the model's own. The parent needs no copy, as frame() sets it on both sides.
  void take_over(SimModel& model, int joints) {
    for (int j = 0; j < joints; ++j) {
      const u32 b = static_cast<u32>(kFirst + j);
      model.local[b] = to_double(fx.local(b));
      model.world[b] = to_double(fx.world(b));
      const Vec3 velocity = fx.vec(fx.joint(0, static_cast<u32>(j)) + joint_at::kVelocity);
      const Vec3 last = fx.vec(fx.joint(0, static_cast<u32>(j)) + joint_at::kLastPosition);
      model.joints[j].velocity = {velocity[0], velocity[1], velocity[2]};
      model.joints[j].last = {last[0], last[1], last[2]};
    }
  }

  // The chain of a case defined on the guest and in the model, the parent at `parent0`.
  void start(const SimCase& c, SimModel& model, const Mat4d& parent0) {
    fx.setup();
    // Has to pick the axis as SimModel::simulate() does, with 0x200 winning over 0x400, so that
    // the bones extend along the row being tilted.
    const int axis = (c.chain_flags & 0x200) ? 1 : (c.chain_flags & 0x400) ? 2 : 0;
    fx.set_parent(3, -1);
    model.parent[3] = -1;
    Mat4d mirror = identity();
    // The two -1 diagonals are below the model's -0.95 test, so its X and Y angles take the
    // flipped path.
    mirror[0] = -1, mirror[5] = -1;  // a half turn about Z: rows X and Y mirrored
    for (int b = kFirst; b < kFirst + c.joints; ++b) {
      Mat4d bind = identity();
      bind[12 + axis] = kBone;
      model.local[b] = bind;
      fx.set_local(static_cast<u32>(b), to_float(bind));
      model.order[b] = c.order;
      model.rest[b] = c.mirrored ? mirror : identity();
      set_state(b, to_float(model.rest[b]), c.order);
    }
    // Three gains for the displacement along X, Y and Z, then the downward pull per step, then the
    // gain with which displacement feeds velocity.
    const std::array<double, 5> params = {0.6, 0.6, 0.6, 0.02, 0.4};
    model.params = params;
    model.chain_flags = c.chain_flags;
    std::array<float, 5> fparams;
    for (int i = 0; i < 5; ++i) fparams[i] = static_cast<float>(params[i]);
    guest.put(symbols::sym_engine_params, fparams);
    const double limit = c.limited ? 20.0 : 179.0;
    for (int j = 0; j < c.joints; ++j) {
      // Twelve floats, 48 bytes per joint: rest angles, maxima, minima, weights. In the limited
      // case X has weight 1, Y 0.75 and Z 0; the same values go into the model's joints below.
      const std::array<float, 12> block = {0, 0, 0, static_cast<float>(limit), static_cast<float>(limit),
                                           static_cast<float>(limit), static_cast<float>(-limit),
                                           static_cast<float>(-limit), static_cast<float>(-limit),
                                           1.0f, c.limited ? 0.75f : 1.0f, c.limited ? 0.0f : 1.0f};
      guest.put(symbols::sym_engine_angles + 48 * static_cast<u32>(j), block);
    }
    if (c.scaled) {
      fx.set_floats(symbols::sym_engine_scale, {1.2f, 1.2f, 1.2f});
      guest.call(symbols::sym_engine_scale_node3, {});
      // Float literals on purpose of equality: the model widens the very value the guest holds,
      // where a double 1.2 would differ slightly.
      model.scale = {1.2f, 1.2f, 1.2f};
    }
    // The parent goes through float on both sides, so rounding it adds no difference between them.
    fx.set_local(3, to_float(parent0));
    model.local[3] = to_double(to_float(parent0));
    // Both sides are posed before the define, since the model's define() takes each joint's last
    // position from the world matrices.
    fx.pose();
    model.pose_all();
    ASSERT_EQ(fx.define(0, c.joints, kFirst, c.chain_flags), 1u) << c.what;
    model.define(kFirst, c.joints);
    // Only after define(), which creates the joints; until then the vector is empty.
    for (int j = 0; j < c.joints; ++j) {
      SimJoint& sj = model.joints[j];
      sj.max = {limit, limit, limit};
      sj.min = {-limit, -limit, -limit};
      sj.weights = {1.0, c.limited ? 0.75 : 1.0, c.limited ? 0.0 : 1.0};
    }
    if (c.joint1_flags != 0 && c.joints > 1) {
      guest.set_word(fx.joint(0, 1), c.joint1_flags);
      model.joints[1].flags = c.joint1_flags;
    }
  }

  // One frame with the parent at `parent` on both sides; the largest difference of a joint's
  // world matrix element.
  double frame(const SimCase& c, SimModel& model, const Mat4d& parent, int t) {
    const Mat4 at = to_float(parent);
    fx.set_local(3, at);
    model.local[3] = to_double(at);
    fx.pose();
    model.pose_all();
    EXPECT_EQ(guest.call(symbols::sym_engine_simulate, {0, static_cast<u32>(c.joints)}), 1u);
    model.simulate();
    double worst = 0;
    for (int j = 0; j < c.joints; ++j) {
      const Mat4 got = fx.world(static_cast<u32>(kFirst + j));
      const Mat4d& expected = model.world[kFirst + j];
      for (int e = 0; e < 16; ++e) {
        EXPECT_NEAR(got[e], expected[e], 1e-3) << c.what << ", frame " << t << ", joint " << j << ", element " << e;
        worst = std::max(worst, std::fabs(got[e] - expected[e]));
      }
    }
    return worst;
  }

  void run(const SimCase& c) {
    SimModel model;
    start(c, model, driven_parent(0));
    // A failed ASSERT in start() leaves only start(), so it has to be checked for here.
    if (HasFatalFailure()) return;
    bool limit_reached = false;
    int resyncs = 0;
    for (int t = 1; t <= 600; ++t) {
      const double worst = frame(c, model, driven_parent(t), t);
      if (HasFailure()) return;
      // An angle whose table index lies on a rounding edge may land one entry apart in
      // single and double precision; the model then takes the guest's state over.
      if (worst > 1e-5) {
        ++resyncs;
        take_over(model, c.joints);
      }
      for (int j = 0; j < c.joints && c.limited; ++j) {
        // The rest matrix is the identity in the limited case, so the local matrix already holds
        // the angles that were clamped. A 20 degree limit composes to 3640 units, about 19.995
        // degrees; 19.9 leaves room for the tables' steps.
        const std::array<int32_t, 3> units = table_euler(model.local[kFirst + j], c.order);
        for (const int32_t u : units) limit_reached = limit_reached || std::fabs(u * 360.0 / 65536.0) > 19.9;
      }
    }
    // Allows a takeover in at most 5 % of the frames; without a bound, constant copying could hide
    // a model that does not follow.
    EXPECT_LE(resyncs, 30) << c.what << ": the model parted from the guest too often";
    // Close to a threshold, rounding alone could send the two sides down different branches, so
    // the drive has to stay clear of them.
    EXPECT_EQ(model.near_threshold, 0) << c.what << ": the drive came near an inertia threshold";
    if (c.limited) {
      EXPECT_TRUE(limit_reached) << c.what << ": no limit was reached";
    }
  }
};

TEST_F(ChainSimulateTest, SixHundredFramesFollowTheModel) {
  // The first six cases cover orders 0 to 5 once each; the later ones vary one feature at a time
  // on order 0.
  const SimCase cases[] = {
      {"1 joint along X", 1, 0},
      {"3 joints along X", 3, 0, 0, false, false, false, 1},
      {"6 joints along Y", 6, 0x200, 0, false, false, false, 2},
      {"8 joints along Z", 8, 0x400, 0, false, false, false, 3},
      {"3 joints along Y", 3, 0x200, 0, false, false, false, 4},
      {"6 joints along X", 6, 0, 0, false, false, false, 5},
      {"8 joints along X", 8, 0},
      {"root skipped", 3, 0x8},
      {"root carried", 6, 0x40},
      {"half-rate joint", 6, 0, 0x20},
      {"mirrored rest matrices", 6, 0, 0, true, false, false, 0},
      {"scaled model", 3, 0, 0, false, true},
      {"limits and return weights", 6, 0, 0, false, false, true},
  };
  for (const SimCase& c : cases) {
    SCOPED_TRACE(c.what);
    run(c);
    if (HasFailure()) return;
  }
}

Mat4d moved(double x, double y, double z) {
  Mat4d m = identity();
  m[12] = x, m[13] = y, m[14] = z;
  return m;
}

// A single step from the identity pose leaves no time for errors to build up, so the bound is 1e-6
// and no takeover is needed. Moving the parent without turning it shifts every joint equally,
// which lets a case choose its branch: 0.5 lies above the upper threshold, 0.002 below the lower.
// The half-rate joint does move here, since its first visit sets the toggle. The last case turns
// the parent by 0x2000 units, 45 degrees.
TEST_F(ChainSimulateTest, OneStepFromRestMatchesTheModelClosely) {
  const struct {
    SimCase chain;
    Mat4d parent;
  } cases[] = {
      {{"a step between the thresholds", 3, 0}, moved(0.1, 0.05, 0)},
      {{"a displacement above 0.3: gravity only", 3, 0}, moved(0.5, 0, 0)},
      {{"a displacement below 0.005: gravity only", 3, 0}, moved(0.002, 0, 0)},
      {{"no displacement: gravity only", 3, 0}, identity()},
      {{"flag 0x40 with one joint", 1, 0x40}, moved(0.1, 0, 0)},
      {{"root skipped", 3, 0x8}, moved(0.1, 0, 0)},
      {{"half-rate joint", 3, 0, 0x20}, moved(0.1, 0, 0)},
      {{"along Y, order 2", 3, 0x200, 0, false, false, false, 2}, moved(0, 0, 0.1)},
      {{"mirrored rest matrices", 3, 0, 0, true}, moved(0.1, 0.1, 0)},
      {{"scaled model", 3, 0, 0, false, true}, moved(0.1, 0, 0)},
      {{"a turn pulled back by return weights 0.75 and 0", 3, 0, 0, false, false, true},
       multiply(rotation(1, 0x2000), moved(0.1, 0, 0))},
  };
  for (const auto& c : cases) {
    // A new model for each case, so no velocity or last position carries over.
    SimModel model;
    start(c.chain, model, identity());
    ASSERT_FALSE(HasFatalFailure()) << c.chain.what;
    EXPECT_LE(frame(c.chain, model, c.parent, 1), 1e-6) << c.chain.what;
  }
}

}  // namespace
}  // namespace chain_test
