// The prop records as scripts drive them: models into free records, showing only with a
// model, offsets set from the current value, the offset clears and the reset, and record
// numbers outside the eight records.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <initializer_list>

#include "action_guest.h"

namespace fighters_test {
namespace {

// Each case calls the guest's prop functions with the fighter as first argument, then reads the
// whole fighter back and checks its prop records. Values a script would not set itself are planted
// by reading the fighter, changing the copy and writing it back. The later cases add two guest
// model instances, so that node matrices, node states and the colour can be checked as well as the
// records.
constexpr u32 kModelA = 0x08C00000, kModelB = 0x08C00100;

class ChrProps : public ::testing::Test {
 protected:
  ChrProps() { g.setup({}); }
  // The fighter first; arguments the function does not take are ignored.
  FighterObject props_call(u32 function, u32 a = 0, u32 b = 0, u32 c = 0, u32 d = 0, u32 e = 0) {
    // The result is a copy read after the call. A test that changes it has to hand it to g.write
    // before the guest sees the change.
    g.call(function, {g.fighter(), a, b, c, d, e});
    return g.read();
  }
  ActionGuest g;
};

TEST_F(ChrProps, ModelsTakeTheFirstFreeRecordsAndOnlyRecordsWithModelsShow) {
  props_call(symbols::sym_ChrPropAddModel, kModelA);
  // A null model must not use up a record: the next model lands in record 1, not 2.
  props_call(symbols::sym_ChrPropAddModel, 0);
  FighterObject f = props_call(symbols::sym_ChrPropAddModel, kModelB);
  EXPECT_EQ(f.props[0].model, kModelA);
  EXPECT_EQ(f.props[1].model, kModelB);
  EXPECT_EQ(f.props[2].model, 0u);
  props_call(symbols::sym_ChrPropShow, 1);
  f = props_call(symbols::sym_ChrPropShow, 2);
  EXPECT_EQ(f.props[1].flags, static_cast<u32>(kPropShown));
  EXPECT_EQ(f.props[2].flags, 0u) << "no model, nothing to show";
  f = props_call(symbols::sym_ChrPropHide, 1);
  EXPECT_EQ(f.props[1].flags, 0u);
}

// Record numbers outside 0-7 reach nothing: the record before and the attack set behind the
// eight stay as they were.
TEST_F(ChrProps, RecordNumbersOutsideTheEightDoNothing) {
  props_call(symbols::sym_ChrPropAddModel, kModelA);
  const FighterObject before = g.read();
  // The offset functions take the vector by guest address, so its three floats are stored in guest
  // memory first.
  const u32 vector = GuestCall::kInput;
  // The store takes a word, so the float goes in as its bit pattern; a plain conversion would
  // store the integer 2.
  for (u32 k = 0; k < 3; ++k) g.guest().store(vector + 4 * k, bits(2.0f));
  // The negative numbers reach the guest as large unsigned words, -1 as 0xFFFFFFFF, so both ends
  // of the range check are tried.
  for (const int32_t n : {-1, -2, 8, 9, 1000}) {
    const u32 record = static_cast<u32>(n);
    props_call(symbols::sym_ChrPropShow, record);
    props_call(symbols::sym_ChrPropHide, record);
    props_call(symbols::sym_ChrSetPropJoint, record, 5);
    // Kind and vector are valid here, which leaves the record number as the one reason to do
    // nothing.
    props_call(symbols::sym_ChrSetPropOffset, record, 0, vector, 1, 2);
    const FighterObject after = g.read();
    // Comparing every byte catches a stray write anywhere in the fighter, not just in the prop
    // records.
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << n;
  }
}

TEST_F(ChrProps, OffsetsRunFromTheCurrentValueAndClearToUnitScale) {
  props_call(symbols::sym_ChrPropAddModel, kModelA);
  FighterObject f = g.read();
  f.props[0].flags = kPropShown | kPropOffsetSet;
  // A current value other than 1 shows two things: that the offset starts from it, and that the
  // clear puts it back.
  f.props[0].scale.current[0] = 3.0f;
  f.props[2].flags = kPropOffsetSet;  // no model: the clears pass it by
  f.props[2].position.set = 1;
  g.write(f);
  const u32 vector = GuestCall::kInput;
  // The vector becomes 0.5, 1.5, 2.5, with a different number per axis so that a mixed-up axis
  // would show.
  for (u32 k = 0; k < 3; ++k) g.guest().store(vector + 4 * k, bits(0.5f + static_cast<float>(k)));
  for (const u32 kind : {0u, 1u, 2u, 3u}) f = props_call(symbols::sym_ChrSetPropOffset, 0, kind, vector, 11, 12);
  const PropRecord& r = f.props[0];
  EXPECT_EQ(r.position.set, 1);
  EXPECT_EQ(r.position.params[0], 11);
  EXPECT_EQ(r.position.params[1], 12);
  // The start is the 3.0 planted as the current value, while the end comes from the vector:
  // element 2 is 0.5 + 2 = 2.5.
  EXPECT_EQ(r.scale.start[0], 3.0f);
  EXPECT_EQ(r.scale.end[2], 2.5f);
  EXPECT_EQ(r.offset_2.set, 1);
  f = props_call(symbols::sym_ChrPropsClearOffsets);
  // Only the offset flag goes; a shown prop stays shown through the clear.
  EXPECT_EQ(f.props[0].flags, static_cast<u32>(kPropShown));
  EXPECT_EQ(f.props[0].position.set, 0);
  EXPECT_EQ(f.props[0].offset_2.set, 0);
  EXPECT_EQ(f.props[0].scale.set, 0);
  // Scale rests at 1, not 0, since a zero scale would flatten the model.
  EXPECT_EQ(f.props[0].scale.current[0], 1.0f);
  EXPECT_EQ(f.props[0].scale.current[2], 1.0f);
  EXPECT_EQ(f.props[2].flags, static_cast<u32>(kPropOffsetSet));
  EXPECT_EQ(f.props[2].position.set, 1);
}

TEST_F(ChrProps, TheResetEmptiesEveryRecordsJoints) {
  props_call(symbols::sym_ChrPropAddModel, kModelA);
  FighterObject f = g.read();
  f.props[0].flags = kPropShown | kPropKeepMatrix;
  f.props[0].position.set = 1;
  // Record 5 has no model. The reset must empty it all the same, unlike the offset clear, which
  // skips such records.
  f.props[5].joints[2] = 4;
  g.write(f);
  f = props_call(symbols::sym_ChrPropsReset);
  for (const PropRecord& r : f.props) {
    EXPECT_EQ(r.flags, 0u);
    for (int j = 0; j < kPropJoints; ++j) {
      // -1 marks a slot as free. It cannot be 0, because 0 is a valid prop joint id.
      EXPECT_EQ(r.joints[j], -1);
      EXPECT_EQ(r.body_joints[j], 15);
    }
  }
  EXPECT_EQ(f.props[0].model, kModelA) << "the model stays";
  EXPECT_EQ(f.props[0].position.set, 0);
  EXPECT_EQ(f.props[0].scale.current[1], 1.0f);
}

}  // namespace
}  // namespace fighters_test

namespace fighters_test {
namespace {

// Pairing without a prop model: slots by prop joint id, the first free one for a new id,
// release; record numbers outside the eight do nothing.
TEST_F(ChrProps, JointsPairWithFighterJointsAndRelease) {
  // Pairing looks for slots holding -1, so the reset has to come first to free all four.
  props_call(symbols::sym_ChrPropsReset);
  // The arguments are the record, the prop joint id and the fighter joint; a fighter joint of -1
  // releases the id.
  props_call(symbols::sym_ChrBindPropJoint, 1, 0, 7);
  FighterObject f = props_call(symbols::sym_ChrBindPropJoint, 1, 4, 9);
  EXPECT_EQ(f.props[1].joints[0], 0);
  EXPECT_EQ(f.props[1].body_joints[0], 7);
  EXPECT_EQ(f.props[1].joints[1], 4);
  EXPECT_EQ(f.props[1].body_joints[1], 9);
  f = props_call(symbols::sym_ChrBindPropJoint, 1, 0, 11);
  EXPECT_EQ(f.props[1].body_joints[0], 11) << "a paired id moves to the new fighter joint";
  EXPECT_EQ(f.props[1].joints[2], -1) << "and takes no second slot";
  EXPECT_EQ(g.call(symbols::sym_ChrBindPropJoint, {g.fighter(), 1, 0, static_cast<u32>(-1)}), 0u)
      << "no model: no node state";
  // The direct call above returns only the function's result, so the fighter is read again here.
  f = g.read();
  EXPECT_EQ(f.props[1].joints[0], -1) << "released";
  EXPECT_EQ(f.props[1].joints[1], 4);
  f = props_call(symbols::sym_ChrBindPropJoint, 1, 5, static_cast<u32>(-1));
  EXPECT_EQ(f.props[1].joints[1], 4) << "releasing an id without a slot changes nothing";
  for (u32 n : {8u, static_cast<u32>(-1)}) {
    const FighterObject before = g.read();
    const FighterObject after = props_call(symbols::sym_ChrBindPropJoint, n, 6, 3);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << n;
  }
  // Slot 0 was released and slot 1 still holds id 4, so ids 6, 7 and 8 fill slots 0, 2 and 3.
  props_call(symbols::sym_ChrBindPropJoint, 1, 6, 1);
  props_call(symbols::sym_ChrBindPropJoint, 1, 7, 1);
  props_call(symbols::sym_ChrBindPropJoint, 1, 8, 1);
  f = props_call(symbols::sym_ChrBindPropJoint, 1, 9, 1);
  EXPECT_EQ(f.props[1].joints[0], 6);
  EXPECT_EQ(f.props[1].joints[2], 7);
  EXPECT_EQ(f.props[1].joints[3], 8);
  EXPECT_EQ(f.props[1].body_joints[3], 1) << "four slots full: id 9 finds none";
}

}  // namespace
}  // namespace fighters_test

namespace fighters_test {
namespace {

// Byte offset of the three scale floats in a node state.
constexpr u32 kStateScale = 48;

// A body model and a prop model of four nodes each; the prop in record 0, shown, its node 0
// paired with the body's node 2 and its node 2 paired with the body's node 1.
class PropBones : public ChrProps {
 protected:
  PropBones() {
    // The base class has already set up the guest, which these calls need. The models must exist
    // before the instances are made: 0 is the body, 1 the prop.
    g.call(symbols::sym_chain_prop_models, {});
    body = g.call(symbols::sym_chain_prop_instance, {0});
    prop = g.call(symbols::sym_chain_prop_instance, {1});
    FighterObject f = g.read();
    f.model = body;
    f.props[0].model = prop;
    f.props[0].flags = kPropShown;
    // All four slots are freed first, with the same values the reset leaves, so only the two pairs
    // below are active.
    for (int i = 0; i < 4; ++i) f.props[0].joints[i] = -1, f.props[0].body_joints[i] = 15;
    f.props[0].joints[0] = 0, f.props[0].body_joints[0] = 2;
    f.props[0].joints[1] = 2, f.props[0].body_joints[1] = 1;
    f.props[0].scale.current[0] = f.props[0].scale.current[1] = f.props[0].scale.current[2] = 1.0f;
    g.write(f);
    // Byte 48 is the thirteenth float of a node's matrix, where its position starts. The two body
    // nodes get different positions, so the prop's position tells which one it followed.
    put(world(0, 2) + 48, {1.0f, 2.0f, 3.0f});
    put(world(0, 1) + 48, {7.0f, 8.0f, 9.0f});
  }
  // Gives the guest address of the matrix of node n in instance m.
  u32 world(u32 m, u32 n) { return g.call(symbols::sym_chain_prop_world, {m, n}); }
  void put(u32 at, std::initializer_list<float> v) {
    for (float x : v) g.guest().store(at, std::bit_cast<u32>(x)), at += 4;
  }
  float real(u32 at) { return std::bit_cast<float>(g.guest().load(at)); }
  // Writes the current position offset straight into record 0, without going through the function
  // that sets offsets.
  void offset(float x, float y, float z) {
    FighterObject f = g.read();
    f.props[0].position.current[0] = x, f.props[0].position.current[1] = y, f.props[0].position.current[2] = z;
    g.write(f);
  }
  void follow() { g.call(symbols::sym_ChrPropsFollowBones, {g.fighter()}); }
  u32 body = 0, prop = 0;
};

TEST_F(PropBones, OnlySlotIdZeroFollowsItsFighterJoint) {
  follow();
  EXPECT_EQ(real(world(1, 0) + 48), 1.0f);
  EXPECT_EQ(real(world(1, 0) + 52), 2.0f);
  EXPECT_EQ(real(world(1, 0) + 56), 3.0f);
  // Following also sets these three bits in the first word of the node's state; the node that does
  // not follow keeps 0 there.
  EXPECT_EQ(g.guest().load(g.call(symbols::sym_chain_prop_state, {1, 0})) & 0x700, 0x700u);
  EXPECT_EQ(real(world(1, 2) + 48), 0.0f) << "a slot with id 2 does not follow";
  EXPECT_EQ(g.guest().load(g.call(symbols::sym_chain_prop_state, {1, 2})), 0u);
}

TEST_F(PropBones, AnOffsetBelowAThousandthIsIgnored) {
  // Half a thousandth is under the limit. Were it applied, x would be 1.0005 and the exact
  // comparison would fail.
  offset(0.0005f, 0.0f, 0.0f);
  follow();
  EXPECT_EQ(real(world(1, 0) + 48), 1.0f) << "exactly on the fighter joint";
  EXPECT_EQ(real(world(1, 0) + 52), 2.0f);
}

TEST_F(PropBones, AnOffsetIsTurnedByTheJointsMatrixAndTheScaleFollows) {
  // The prop node turned a quarter about z: x becomes y.
  put(world(1, 0), {0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f});
  // The offset is multiplied by the prop node's own matrix: 0.5 times its first row (0, 1, 0) is
  // (0, 0.5, 0). Added to the joint's (1, 2, 3) this gives (1, 2.5, 3).
  offset(0.5f, 0.0f, 0.0f);
  FighterObject f = g.read();
  f.props[0].scale.current[0] = 2.0f, f.props[0].scale.current[1] = 3.0f, f.props[0].scale.current[2] = 4.0f;
  g.write(f);
  follow();
  EXPECT_FLOAT_EQ(real(world(1, 0) + 48), 1.0f);
  EXPECT_FLOAT_EQ(real(world(1, 0) + 52), 2.5f);
  EXPECT_FLOAT_EQ(real(world(1, 0) + 56), 3.0f);
  const u32 state = g.call(symbols::sym_chain_prop_state, {1, 0});
  // The scale is handed to the node's state, one float per axis, and not checked in the matrix.
  EXPECT_EQ(real(state + kStateScale), 2.0f);
  EXPECT_EQ(real(state + kStateScale + 4), 3.0f);
  EXPECT_EQ(real(state + kStateScale + 8), 4.0f);
}

TEST_F(PropBones, AHiddenPropStaysAndTheColourGoesToShownProps) {
  props_call(symbols::sym_ChrPropHide, 0);
  follow();
  EXPECT_EQ(real(world(1, 0) + 48), 0.0f);
  const u32 colour = 0x80402010u;
  g.guest().store(GuestCall::kInput, colour);
  g.call(symbols::sym_ChrPropsApplyParam, {g.fighter(), static_cast<u32>(-1), GuestCall::kInput});
  EXPECT_EQ(g.call(symbols::sym_chain_prop_colour, {1}), 0xFFFFFFFFu) << "hidden";
  props_call(symbols::sym_ChrPropShow, 0);
  g.call(symbols::sym_ChrPropsApplyParam, {g.fighter(), static_cast<u32>(-1), GuestCall::kInput});
  EXPECT_EQ(g.call(symbols::sym_chain_prop_colour, {1}), colour) << "-1: every shown record";
  // A new colour is needed here, since writing the old one again through record 8 would go
  // unnoticed.
  g.guest().store(GuestCall::kInput, 0x11223344u);
  g.call(symbols::sym_ChrPropsApplyParam, {g.fighter(), 8, GuestCall::kInput});
  EXPECT_EQ(g.call(symbols::sym_chain_prop_colour, {1}), colour) << "record 8 is none";
  g.call(symbols::sym_ChrPropsApplyParam, {g.fighter(), 0, GuestCall::kInput});
  EXPECT_EQ(g.call(symbols::sym_chain_prop_colour, {1}), 0x11223344u);
}

TEST_F(PropBones, ReleasingAJointGivesItsNodeStateBack) {
  // With a model present the release returns the state of the node named by the id. Id 2 sits in
  // slot 1, so this also tells id and slot apart.
  const u32 state = g.call(symbols::sym_ChrBindPropJoint, {g.fighter(), 0, 2, static_cast<u32>(-1)});
  EXPECT_EQ(state, g.call(symbols::sym_chain_prop_state, {1, 2}));
  EXPECT_EQ(g.guest().load(state) & 0x300, 0x300u);
  EXPECT_EQ(g.read().props[0].joints[1], -1);
}

}  // namespace
}  // namespace fighters_test
