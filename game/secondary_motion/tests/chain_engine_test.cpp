// The chain engine recompiled: definitions over model nodes, the per-frame decision between
// simulating and following the animation with its transition windows, and the push-out of
// chain segments from the body's capsules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chain_engine_fixture.h"

namespace chain_test {
namespace {

using namespace chain_at;

// Chain flag bits passed to the definition: kAlways simulates whatever the action, kHold lets a
// fighter status bit freeze the chain, and kSideLines makes the radii table hold a radius and a
// half width for each joint.
constexpr u32 kAlways = 0x4, kAllButClass9 = 0x10000, kHold = 0x800, kSideLines = 0x40000;

// Declared ahead because the fixture's check_push takes one by reference before the struct is
// defined.
struct Push;

class ChainEngineTest : public ::testing::Test {
 protected:
  ChainGuest guest;
  EngineFixture fx{guest};

  // Bones 4, 5, 6 one unit apart along X from the origin (bone 3 their root at the origin);
  // bones 8 and 9 roots that the capsules place.
  void SetUp() override {
    fx.setup();
    fx.set_parent(3, -1);
    fx.set_parent(8, -1);
    fx.set_parent(9, -1);
    // Locals are relative to the parent, so the same one-unit offset on bones 5, 6 and 7 puts them
    // at x = 1, 2 and 3.
    for (u32 b = 5; b < 8; ++b) fx.set_local(b, translation(1, 0, 0));
    fx.pose();
  }
  // Nodes 8 and 9 are roots, so their local translations are also their world positions, but only
  // once pose() has run. The node numbers in the entry can differ from 8 and 9, which lets a case
  // name the joint's own node or the end marker without moving the capsule. Entry 1 ends the list.
  void place_capsule(const Vec3& a, const Vec3& b, float r, int32_t node_a = 8, int32_t node_b = 9) {
    fx.set_local(8, translation(a[0], a[1], a[2]));
    fx.set_local(9, translation(b[0], b[1], b[2]));
    fx.pose();
    fx.set_capsule(0, node_a, node_b, r);
    fx.set_capsule(1, -1, -1, -1.0f);
  }
  u32 field(u32 k, u32 offset) { return guest.word(fx.chain(k) + offset); }
  void check_push(const Push& c);
};

TEST_F(ChainEngineTest, ADefinitionBindsTheNodesAndKeepsParametersThatWereSet) {
  fx.set_floats(symbols::sym_engine_params, {0.5f, 0.6f, 0.7f, 0.01f, 0.3f});
  // With kSideLines the table is read in pairs, radius then half width: joint 0 gets 0.1 and 0.05,
  // joint 1 gets 0.2 and 0.06, joint 2 gets 0.3 and 0.07.
  fx.set_floats(symbols::sym_engine_radii, {0.1f, 0.05f, 0.2f, 0.06f, 0.3f, 0.07f});
  // A joint's entry is twelve floats, 48 bytes, so this fills the entry of joint 1 only. The joint
  // happens to store its copy at byte 48 too, which is where the check further down reads it.
  fx.set_floats(symbols::sym_engine_angles + 48, {1, 2, 3, 40, 50, 60, -40, -50, -60, 1, 0.75f, 0});
  // Starting from kNodeChanged shows that the definition itself hands the nodes over: the loop
  // below expects exactly kNodeOwned.
  for (const u32 node : {4u, 5u, 6u}) fx.set_node_flags(node, kNodeChanged);
  ASSERT_EQ(fx.define(2, 3, 4, kSideLines | kAllButClass9), 1u);
  // The definition adds bit 0x1 to the flags it was given, marking the chain as defined.
  EXPECT_EQ(field(2, kFlags), 1u | kSideLines | kAllButClass9);
  EXPECT_EQ(field(2, kJointCount), 3u);
  EXPECT_EQ(guest.floats<5>(fx.chain(2) + kParams), (std::array<float, 5>{0.5f, 0.6f, 0.7f, 0.01f, 0.3f}));
  // The word is little-endian: bytes 0x65, 0x6e, 0x67, 0x69 in memory are the first four letters
  // of the name.
  EXPECT_EQ(guest.word(fx.chain(2) + kName), 0x69676e65u) << "\"engi\"";
  for (u32 j = 0; j < 3; ++j) {
    const u32 at = fx.joint(2, j);
    const u32 node = 4 + j;
    EXPECT_EQ(guest.word(at + joint_at::kNode), node);
    EXPECT_EQ(guest.word(at + joint_at::kLocal), guest.call(symbols::sym_engine_bone_local, {node}));
    EXPECT_EQ(guest.word(at + joint_at::kWorld), guest.call(symbols::sym_engine_bone_world, {node}));
    EXPECT_EQ(guest.floats<16>(at + joint_at::kBindLocal), fx.local(node));
    // The history starts at the bone's present world position, x = 0, 1, 2, so the first simulated
    // frame sees no jump.
    EXPECT_EQ(fx.vec(at + joint_at::kLastPosition), (Vec3{static_cast<float>(j), 0, 0}));
    const float radius = (std::array<float, 3>{0.1f, 0.2f, 0.3f})[j];
    EXPECT_EQ(from_bits(guest.word(at + joint_at::kRadius)), radius);
    EXPECT_EQ(from_bits(guest.word(at + joint_at::kScaledRadius)), radius);
    EXPECT_EQ(from_bits(guest.word(at + joint_at::kHalfWidth)), (std::array<float, 3>{0.05f, 0.06f, 0.07f})[j]);
    EXPECT_EQ(fx.node_flags(node), kNodeOwned) << "secondary motion owns node " << node;
  }
  EXPECT_EQ(guest.word(fx.joint(2, 1) + joint_at::kParentBone), guest.word(fx.joint(2, 0) + joint_at::kBone));
  EXPECT_EQ(guest.floats<12>(fx.joint(2, 1) + 48),
            (std::array<float, 12>{1, 2, 3, 40, 50, 60, -40, -50, -60, 1, 0.75f, 0}));
  // A script's p0 survives the next definition, which reads single radii without 0x40000.
  guest.set_word(fx.chain(2) + kParams, bits(9.0f));
  ASSERT_EQ(fx.define(2, 2, 4, 0), 1u);
  EXPECT_EQ(guest.floats<2>(fx.chain(2) + kParams), (std::array<float, 2>{9.0f, 0.6f}));
  // Without the pair layout, entry 1 of the same table is joint 1's radius. That is 0.05, which
  // the first definition read as joint 0's half width. No half width is read, so the old 0.06
  // gives way to 0.
  EXPECT_EQ(from_bits(guest.word(fx.joint(2, 1) + joint_at::kRadius)), 0.05f);
  EXPECT_EQ(from_bits(guest.word(fx.joint(2, 1) + joint_at::kHalfWidth)), 0.0f);
}

TEST_F(ChainEngineTest, NodeListsNodesWithoutBonesAndFailedDefinitions) {
  guest.set_word(symbols::sym_engine_node_list, 9);
  guest.set_word(symbols::sym_engine_node_list + 4, 5);
  // The last argument selects the node list, so the first node of 0 is not used. The list runs 9
  // then 5, an order that counting up from a first node could not give.
  ASSERT_EQ(fx.define(0, 2, 0, 0, true), 1u);
  EXPECT_EQ(guest.word(fx.joint(0, 0) + joint_at::kNode), 9u);
  EXPECT_EQ(guest.word(fx.joint(0, 1) + joint_at::kNode), 5u);
  // Nodes 10 and 11 without a bone: their joints get no bone and no matrices.
  fx.setup(10);
  ASSERT_EQ(fx.define(1, 3, 9, 0), 1u);
  EXPECT_NE(guest.word(fx.joint(1, 0) + joint_at::kBone), 0u);
  for (u32 j = 1; j < 3; ++j) {
    EXPECT_EQ(guest.word(fx.joint(1, j) + joint_at::kBone), 0u);
    EXPECT_EQ(guest.word(fx.joint(1, j) + joint_at::kLocal), 0u);
  }
  // A definition gives back the joints the chain still holds; one whose joints cannot be
  // allocated leaves no joints, not the earlier array.
  const u32 live = guest.call(symbols::sym_SysVramLiveBlocks, {});
  // The single live block is the joint array of chain 1, which makes the count after the failed
  // definitions show whether it was given back.
  ASSERT_EQ(live, 1u);
  // 0x100000 joints of 192 bytes each would need 192 MiB.
  EXPECT_EQ(fx.define(1, 0x100000, 4, 0), 0u);
  EXPECT_EQ(field(1, kJointCount), 0u);
  EXPECT_EQ(field(1, kJoints), 0u);
  EXPECT_EQ(fx.define(1, 0, 4, 0), 0u);
  EXPECT_EQ(guest.call(symbols::sym_SysVramLiveBlocks, {}), live - 1);
  // Walks over a chain without joints, or asked for more joints than it holds, stay inside.
  EXPECT_EQ(guest.call(symbols::sym_engine_simulate, {1, 29}), 1u);
  ASSERT_EQ(fx.define(1, 2, 4, kAlways), 1u);
  // The call asks for 33 joints of a chain that holds 2, nodes 4 and 5. A walk bounded by the
  // argument instead of the chain's own count would run past the array; node 6, the next one
  // along, must stay untouched when the chain is switched off.
  EXPECT_EQ(guest.call(symbols::sym_engine_update, {1, 33}), 1u);
  guest.call(symbols::sym_ChainOff, {symbols::sym_engine_fighter, 1});
  EXPECT_EQ(fx.node_flags(6), 0u) << "node 6 is not the chain's";
}

// One frame of the update: the fighter's state, then what the update answers and leaves.
struct Frame {
  int32_t action;
  u32 motion_flags;
  // Sets the fighter's hit stop. The update still runs and answers as usual, but the frame does
  // not count towards a transition window.
  bool stopped;
  // 1 when the update simulates the chain, 0 when it follows the animation.
  u32 result;
  u32 transition, frames;
  bool owned;  // node 4 left to secondary motion
};

TEST_F(ChainEngineTest, TheUpdateSimulatesByClassAndInsideTransitionWindows) {
  // In the four-frame case, going to action 14 opens nothing, but leaving it for 0 opens a window
  // with count 1. The count goes to 2, stays at 2 through the hit stop, then reaches 3. The fourth
  // counted frame still answers 1 but clears the window and its count and gives the node back, and
  // the frame after it follows the animation. The last two cases differ in whether a frame was
  // counted before the next action change: with count 1 the window survives, with count 0 it
  // closes.
  const struct {
    const char* what;
    u32 flags;
    int32_t character;
    std::vector<Frame> frames;
  } cases[] = {
      {"always simulates", kAlways, 1, {{0, 0, false, 1, 0, 0, true}, {5, 0, false, 1, 0, 0, true}}},
      {"no class bits follows", 0, 1, {{0, 0, false, 0, 0, 0, false}, {5, 0x2000, false, 0, 0, 0, false}}},
      {"all but class 9", kAllButClass9, 77,
       {{176, 0x2000, false, 0, 0, 0, false}, {20, 0x2000, false, 1, 0, 0, true}, {20, 0, false, 1, 0, 0, true}}},
      {"a window of four counted frames, then a snap", 0, 1,
       {{14, 0, false, 0, 0, 0, false},
        {0, 0, false, 1, 1, 1, true},
        {0, 0, false, 1, 1, 2, true},
        {0, 0, true, 1, 1, 2, true},
        {0, 0, false, 1, 1, 3, true},
        {0, 0, false, 1, 0, 0, false},
        {0, 0, false, 0, 0, 0, false}}},
      {"a change after a counted frame keeps the window", 0, 1,
       {{14, 0, false, 0, 0, 0, false}, {0, 0, false, 1, 1, 1, true}, {20, 0, false, 1, 1, 1, true}}},
      {"a change before a counted frame closes it", 0, 1,
       {{14, 0, false, 0, 0, 0, false}, {0, 0, true, 1, 1, 0, true}, {20, 0, false, 0, 0, 0, false}}},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh fixture, since the current action and the window count are kept in
    // the chain from one frame to the next.
    SetUp();
    fx.set_fighter(fighter_at::kCharacter, static_cast<u32>(c.character));
    ASSERT_EQ(fx.define(0, 2, 4, c.flags), 1u);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      const Frame& f = c.frames[i];
      const std::string what = std::string(c.what) + ", frame " + std::to_string(i);
      fx.set_fighter(fighter_at::kAction, static_cast<u32>(f.action));
      fx.set_fighter(fighter_at::kHitStop, f.stopped ? 1u : 0u);
      guest.call(symbols::sym_chain_set_action_words, {0, f.motion_flags, 0});
      EXPECT_EQ(guest.call(symbols::sym_engine_update, {0, 2}), f.result) << what;
      EXPECT_EQ(field(0, kTransition) & 0xFF, f.transition) << what;
      EXPECT_EQ(field(0, kTransitionFrames), f.frames) << what;
      // Checked apart from the result because the two can disagree: the snap at the end of a
      // window answers 1 and yet leaves the node marked as changed.
      EXPECT_EQ(fx.node_flags(4), f.owned ? kNodeOwned : kNodeChanged) << what;
      EXPECT_EQ(field(0, kCurrentAction), static_cast<u32>(f.action)) << what;
    }
  }
}

TEST_F(ChainEngineTest, AHeldChainKeepsItsPoseAndHistory) {
  // kAlways alone would simulate here, so a pose that stays put can only come from the hold, which
  // also needs bit 0x4 in status word 3.
  ASSERT_EQ(fx.define(0, 2, 4, kAlways | kHold), 1u);
  fx.set_node_flags(4, 0x1);
  fx.set_fighter(fighter_at::status(3), 0x4);
  fx.set_fighter(fighter_at::kAction, 14);
  const Mat4 before = fx.local(4);
  EXPECT_EQ(guest.call(symbols::sym_engine_update, {0, 2}), 1u);
  EXPECT_EQ(fx.node_flags(4), 0x1u);
  // The held update answers 1 but does not record action 14. It is recorded by the first update
  // after the status bit clears, so the action change is not lost during the hold.
  EXPECT_EQ(field(0, kCurrentAction), 0u);
  EXPECT_EQ(fx.local(4), before);
  fx.set_fighter(fighter_at::status(3), 0);
  EXPECT_EQ(guest.call(symbols::sym_engine_update, {0, 2}), 1u);
  EXPECT_EQ(field(0, kCurrentAction), 14u);
}

Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// The vector must not be zero, as the length is a divisor. check_push returns before calling this
// for cases without contact, whose target and start are both left at the origin.
Vec3 normalised(const Vec3& v) {
  const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / l, v[1] / l, v[2] / l};
}

// A capsule against the segment of joint 1 (node 5, from bone 4 at the origin to (1, 0, 0)),
// or of its tip; where the pushed bone's axis then points.
struct Push {
  const char* what;
  u32 chain_flags;
  Vec3 a, b;
  // The capsule's own radius. Contact is tested against this plus the joint's 0.1.
  float radius;
  int32_t node_a, node_b;
  bool contact;
  Vec3 target, start;  // the pushed point and the segment's start
  // Distance of the side lines from the centre line. In the case that uses it they lie along Z, so
  // the segment's start moves to z = 0.3.
  float half_width = 0.0f;
  Vec3 tip = {0, 0, 0};
  // Tests the segment from node 5 to its tip instead of the one from node 4 to node 5, and
  // therefore turns node 5.
  bool tip_call = false;
  float scale = 1.0f;
};

// Joint 1's collision call for one case: contact or none, and where the pushed bone then points.
void ChainEngineTest::check_push(const Push& c) {
  SetUp();
  // The table must match the flag: read as pairs, a flat {0.1, 0.1} would give joint 0 a half
  // width of 0.1 and leave joint 1 to the floats after it.
  if (c.chain_flags & kSideLines) {
    fx.set_floats(symbols::sym_engine_radii, {0.1f, c.half_width, 0.1f, c.half_width});
  } else {
    fx.set_floats(symbols::sym_engine_radii, {0.1f, 0.1f});
  }
  ASSERT_EQ(fx.define(0, 2, 4, c.chain_flags), 1u) << c.what;
  // The scale is applied after the definition, which stores the scaled radius equal to the plain
  // one, so the doubled value checked at the end comes from the collision call.
  if (c.scale != 1.0f) {
    fx.set_floats(symbols::sym_engine_scale, {c.scale, c.scale, c.scale});
    guest.call(symbols::sym_engine_scale_node3, {});
  }
  place_capsule(c.a, c.b, c.radius, c.node_a, c.node_b);
  fx.set_floats(symbols::sym_engine_tip, {c.tip[0], c.tip[1], c.tip[2]});
  const u32 joint = fx.joint(0, 1);
  // Set beforehand so that three outcomes can be told apart: a contact ends with 1, a test that
  // finds none clears it to 0, and a closed gate never reaches it and leaves 1.
  guest.set_word(joint + joint_at::kFlags, 0x1);
  // Node 5 is moved by turning the bone it hangs from, node 4; a tip is moved by turning node 5
  // itself.
  const u32 turned = c.tip_call ? 5 : 4;
  const Mat4 before = fx.world(turned);
  EXPECT_EQ(guest.call(symbols::sym_engine_collide, {0, 1, c.tip_call ? 1u : 0u}), 1u) << c.what;
  const u32 flags = guest.word(joint + joint_at::kFlags);
  const Mat4 after = fx.world(turned);
  if (!c.contact) {
    EXPECT_EQ(after, before) << c.what;
    EXPECT_EQ(flags, c.chain_flags & kAlways ? 0u : 1u) << c.what << ": the gate leaves the flag";
    return;
  }
  EXPECT_EQ(flags, 1u) << c.what;
  const Vec3 axis = normalised(sub(c.target, c.start));
  // The first three floats of the world matrix are row X, which must run from the segment's start
  // to the pushed point.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[k], axis[k], 1e-5) << c.what << " axis " << k;
  // The bone's local matrix puts it at that world matrix under its parent.
  const Mat4 local = fx.local(turned), parent = fx.world(turned - 1);
  for (int r = 0; r < 3; ++r) {
    for (int col = 0; col < 3; ++col) {
      float v = 0;
      for (int k = 0; k < 3; ++k) v += local[4 * r + k] * parent[4 * k + col];
      EXPECT_NEAR(v, after[4 * r + col], 1e-5) << c.what << " row " << r;
    }
  }
  EXPECT_EQ(from_bits(guest.word(joint + joint_at::kScaledRadius)), 0.1f * c.scale) << c.what;
}

TEST_F(ChainEngineTest, SegmentsArePushedOutOfTheCapsulesTheyEnter) {
  const float r3 = 0.1f + 0.2f;
  // In the first case the midpoint (0.5, 0, 0) lies 0.1 from a capsule axis at y = 0.1, less than
  // the summed radii of 0.3, so it moves away from the axis to y = 0.1 - 0.3 = -0.2. At scale 2
  // both radii double and it goes to -0.5. For the side line, z = 0.3 is 0.3 from the axis at z =
  // 0.6, within 0.25 + 0.1 = 0.35, and moves to z = 0.25; the centre line is 0.6 away and misses.
  const Push cases[] = {
      {"the midpoint hits", kAlways, {0.5f, 0.1f, -1}, {0.5f, 0.1f, 1}, 0.2f, 8, 9, true, {0.5f, 0.1f - r3, 0}, {0, 0, 0}},
      {"the end hits", kAlways, {1, 0.05f, -1}, {1, 0.05f, 1}, 0.1f, 8, 9, true, {1, 0.05f - 0.2f, 0}, {0, 0, 0}},
      {"far away", kAlways, {5, 5, -1}, {5, 5, 1}, 0.2f, 8, 9, false, {}, {}},
      {"coincident nodes", kAlways, {0.5f, 0.1f, 0}, {0.5f, 0.1f, 0}, 0.2f, 8, 9, false, {}, {}},
      {"an entry of the joint's own node", kAlways, {0.5f, 0.1f, -1}, {0.5f, 0.1f, 1}, 0.2f, 5, 9, false, {}, {}},
      {"the end marker is node a alone", kAlways, {0.5f, 0.1f, -1}, {0.5f, 0.1f, 1}, 0.2f, -1, 9, false, {}, {}},
      {"the gate is closed in class 0", 0, {0.5f, 0.1f, -1}, {0.5f, 0.1f, 1}, 0.2f, 8, 9, false, {}, {}},
      {"scaled by node 3", kAlways, {0.5f, 0.1f, -1}, {0.5f, 0.1f, 1}, 0.2f, 8, 9, true,
       {0.5f, 0.1f - 2 * r3, 0}, {0, 0, 0}, 0, {}, false, 2.0f},
      {"a side line is closer", kAlways | kSideLines, {0.5f, -1, 0.6f}, {0.5f, 1, 0.6f}, 0.25f, 8, 9, true,
       {0.5f, 0, 0.6f - 0.35f}, {0, 0, 0.3f}, 0.3f},
      {"the centre line alone misses", kAlways, {0.5f, -1, 0.6f}, {0.5f, 1, 0.6f}, 0.25f, 8, 9, false, {}, {}},
      {"a tip along X", kAlways, {1.5f, 0.1f, -1}, {1.5f, 0.1f, 1}, 0.2f, 8, 9, true, {1.5f, 0.1f - r3, 0},
       {1, 0, 0}, 0, {1, 0, 0}, true},
      {"a tip along Y", kAlways | 0x200, {1.1f, 0.5f, -1}, {1.1f, 0.5f, 1}, 0.2f, 8, 9, true, {1.1f - r3, 0.5f, 0},
       {1, 0, 0}, 0, {0, 1, 0}, true},
      {"a tip along Z", kAlways | 0x400, {1.1f, -1, 0.5f}, {1.1f, 1, 0.5f}, 0.2f, 8, 9, true, {1.1f - r3, 0, 0.5f},
       {1, 0, 0}, 0, {0, 0, 1}, true},
  };
  for (const Push& c : cases) check_push(c);
}

TEST_F(ChainEngineTest, APointOnTheCapsulesAxisOrAnUnusableLengthMakesNoContact) {
  const float r3 = 0.1f + 0.2f;
  // The limits are those of single precision. 1e-30 squared is 1e-60, below the smallest float, so
  // it becomes 0 and gives no direction. An axis 2e20 long squares to 4e40, above the largest
  // float, and becomes infinite. 1e-20 squared is 1e-40, denormal but not 0, so the push still
  // happens, down to y = -0.3.
  const Push cases[] = {
      {"the midpoint on the axis", kAlways, {0.5f, 0, -1}, {0.5f, 0, 1}, 0.2f, 8, 9, false, {}, {}},
      {"the distance squared underflows to 0", kAlways, {0.5f, 1e-30f, -1}, {0.5f, 1e-30f, 1}, 0.2f, 8, 9, false,
       {}, {}},
      {"the axis squared underflows to 0", kAlways, {0.5f, 0.1f, 0}, {0.5f, 0.1f, 1e-30f}, 0.2f, 8, 9, false, {}, {}},
      {"the axis squared is not finite", kAlways, {0.5f, 0.1f, -1e20f}, {0.5f, 0.1f, 1e20f}, 0.2f, 8, 9, false,
       {}, {}},
      {"a denormal distance squared still points the way out", kAlways, {0.5f, 1e-20f, -1}, {0.5f, 1e-20f, 1}, 0.2f,
       8, 9, true, {0.5f, -r3, 0}, {0, 0, 0}},
  };
  for (const Push& c : cases) check_push(c);
}

}  // namespace
}  // namespace chain_test
