// The parts around the chains, recompiled: look-at controllers, the bone-follow of nodes 3
// and 4, the extra-joint driver with test rows, and the system's start, frame and end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chain_engine_fixture.h"
#include "chain_maths.h"
#include "chain_test_words.h"

namespace chain_test {
namespace {

// Each test calls game entries in the guest by symbol, then reads guest memory to see what they
// did. ChainSystemTest poses a small skeleton before each test, and JointDriverTest adds a driver
// that has already taken its starting step. Controllers and bone-follow contexts hang from words
// in one fighter object and one model instance, so a test changes such words between calls to
// steer the code. Bone-follow results are compared with a host version of the step, and counts of
// heap blocks and pool nodes show whether everything was given back.
constexpr u32 kEngineFighter = symbols::sym_engine_fighter;
constexpr u32 kEngineInstance = symbols::sym_engine_instance;
// Byte offsets into the fighter object. kLookAtSlots starts a row of four controller words, so
// slot 3 is read at 11024 + 12 = 11036.
constexpr u32 kLookAtSlots = 11024, kFighterTarget = 11372, kFighterMotion = 92, kFighterCostume = 20;
// The driver leaves this flag on a node it wrote back. The checks compare the whole flag word, so
// no other bit may remain beside it.
constexpr u32 kHeld = 0x200000;

// SetUp rebuilds the scene and may be called again inside a test, which is how several case tables
// start each row from the same state.
class ChainSystemTest : public ::testing::Test {
 protected:
  ChainGuest guest;
  // Members are built in the order they are declared, so guest has to stay above fx, which is
  // built from it.
  EngineFixture fx{guest};
  void SetUp() override {
    fx.setup();
    // Bones 1 to 11 get an x offset of 0.5, the figure later checks start from. The pose call has
    // to follow: until it runs, the world matrices still belong to the earlier locals.
    for (u32 b = 1; b < 12; ++b) fx.set_local(b, translation(0.5f, 0, 0));
    fx.pose();
  }
  u32 call(u32 entry, std::initializer_list<u32> args = {}) { return guest.call(entry, args); }
  u32 state(u32 node) { return symbols::sym_engine_states + kNodeStateBytes * node; }
  u32 heap_blocks() { return call(symbols::sym_system_heap_blocks); }
  u32 nodes_in_use() { return call(symbols::sym_owner_nodes_in_use); }
  // Axis 2 and nodes 4 and 5 are fixed here, so every controller in these tests competes for the
  // same two nodes. The gain crosses as its raw bits because the guest call takes 32-bit words.
  // Returns 0 when the guest refuses the slot.
  u32 create(int32_t k, int32_t frames = 5, float gain = 0.5f) {
    return call(symbols::sym_system_lookat_create, {static_cast<u32>(k), 2, 4, 5, static_cast<u32>(frames), bits(gain)});
  }
  u32 slot(u32 k) { return guest.word(kEngineFighter + kLookAtSlots + 4 * k); }
};

// Follows two nodes through create, free and destroy. Creating swaps kNodeChanged for kNodeOwned
// and keeps node 4's 0x1; freeing swaps it back and drops the 0x1 as well.
TEST_F(ChainSystemTest, LookAtControllersTakeTheirNodesAndGiveThemBack) {
  fx.set_node_flags(4, kNodeChanged | 0x1);
  fx.set_node_flags(5, kNodeChanged);
  const u32 ctl = create(1, 0, 0.5f);
  ASSERT_NE(ctl, 0u);
  EXPECT_EQ(slot(1), ctl);
  EXPECT_EQ(guest.word(ctl + 4), 1u) << "kind";
  EXPECT_EQ(guest.word(ctl + 20), 0u) << "tracked";
  EXPECT_EQ(guest.word(ctl + 28), 1u) << "a fade of 0 frames becomes 1";
  EXPECT_EQ(from_bits(guest.word(ctl + 44)), 1.0f);
  EXPECT_EQ(guest.word(ctl + 32), 60u) << "lost frames";
  EXPECT_EQ(from_bits(guest.word(ctl + 1136)), 0.5f);
  EXPECT_EQ(guest.word(ctl + 52) & 0xFF, 2u);
  EXPECT_EQ(guest.word(ctl + 596) & 0xFF, 2u);
  // The controller holds one record per node, 544 bytes apart: 512 and 1056 are the same field in
  // the first and second record, as are 52 and 596 above.
  EXPECT_EQ(guest.word(ctl + 512), state(4));
  EXPECT_EQ(guest.word(ctl + 1056), state(5));
  EXPECT_EQ(fx.node_flags(4), kNodeOwned | 0x1);
  EXPECT_EQ(fx.node_flags(5), kNodeOwned);
  call(symbols::sym_LookAtCtlSetOrder, {kEngineFighter, 1, 3});
  EXPECT_EQ(guest.word(state(4) + 224) & 0xFF, 3u);
  EXPECT_EQ(guest.word(state(5) + 224) & 0xFF, 3u);
  call(symbols::sym_LookAtCtlFreeNodes, {ctl});
  EXPECT_EQ(fx.node_flags(4), kNodeChanged);
  EXPECT_EQ(fx.node_flags(5), kNodeChanged);
  // Destroying leaves the nodes to the animation while the fighter faces nobody.
  call(symbols::sym_LookAtCtlDestroy, {ctl});
  EXPECT_EQ(slot(1), 0u);
  EXPECT_EQ(fx.node_flags(4), kNodeChanged);
  EXPECT_EQ(heap_blocks(), 0u);
  EXPECT_EQ(nodes_in_use(), 0u);
  EXPECT_EQ(guest.word(symbols::sym_LookAtCtlList), 0u);
  // Valid slots are 0 to 3, so 4 is the first past the end and -1 the last before the start. Both
  // must be refused without a controller.
  for (const int32_t k : {4, -1}) EXPECT_EQ(create(k), 0u) << "slot " << k;
}

// Destroying a controller takes its nodes back as owned only if the fighter is idle, has a target
// and has status bit 0x80 clear. Each row after the first changes one input of the first row, so a
// wrong result points at one condition.
TEST_F(ChainSystemTest, ReleaseRetakesAnIdleFightersNodesAndCharacter72KeepsThem) {
  const struct {
    const char* what;
    int32_t character, action;
    u32 target, status1;
    bool retaken;
  } cases[] = {
      {"idle, facing someone", 1, 0, kEngineFighter, 0, true},
      {"facing nobody", 1, 0, 0, 0, false},
      {"moving", 1, 5, kEngineFighter, 0, false},
      {"guarding", 1, 0, kEngineFighter, 0x80, false},
      {"out of play", 1, 19, kEngineFighter, 0, false},
      {"character 72", 72, 0, kEngineFighter, 0, false},
  };
  for (const auto& c : cases) {
    SetUp();
    fx.set_fighter(fighter_at::kCharacter, static_cast<u32>(c.character));
    const u32 ctl = create(0);
    call(symbols::sym_LookAtCtlFreeNodes, {ctl});
    // The flags are sampled between the two calls because Destroy is judged against what FreeNodes
    // left. For character 72 FreeNodes leaves the nodes owned, so the last check shows only that
    // Destroy changed nothing.
    const u32 freed = fx.node_flags(4);
    EXPECT_EQ(freed, c.character == 72 ? kNodeOwned : kNodeChanged) << c.what;
    // Action, target and status are written after FreeNodes, so only Destroy sees the row's
    // values.
    fx.set_fighter(fighter_at::kAction, static_cast<u32>(c.action));
    fx.set_fighter(kFighterTarget, c.target);
    fx.set_fighter(fighter_at::status(1), c.status1);
    call(symbols::sym_LookAtCtlDestroy, {ctl});
    EXPECT_EQ(fx.node_flags(4), c.retaken ? kNodeOwned : freed) << c.what;
  }
}

TEST_F(ChainSystemTest, ReleaseAllClearAllAndForget) {
  const u32 a = create(0), b = create(3);
  // Forget empties the slot word and reports 1. A slot outside 0 to 3 or a null fighter reports 0.
  EXPECT_EQ(call(symbols::sym_LookAtCtlForget, {kEngineFighter, 3}), 1u);
  EXPECT_EQ(call(symbols::sym_LookAtCtlForget, {kEngineFighter, 4}), 0u);
  EXPECT_EQ(call(symbols::sym_LookAtCtlForget, {0, 0}), 0u);
  EXPECT_EQ(slot(3), 0u);
  EXPECT_EQ(nodes_in_use(), 2u) << "a forgotten controller stays listed";
  // Slot 3 no longer names its controller, so ReleaseAll has to reach that one through the list.
  // The block count of 0 below proves that it did.
  call(symbols::sym_LookAtCtlReleaseAll);
  EXPECT_EQ(slot(0), 0u);
  EXPECT_EQ(heap_blocks(), 0u);
  EXPECT_EQ(nodes_in_use(), 0u);
  // Clearing frees the records and the list and leaves the fighter's slots as they are.
  const u32 c = create(2);
  call(symbols::sym_LookAtCtlClearAll);
  // The slot still holds the address of the freed record, so after ClearAll a slot word must not
  // be followed.
  EXPECT_EQ(slot(2), c);
  EXPECT_EQ(heap_blocks(), 0u);
  EXPECT_EQ(nodes_in_use(), 0u);
  EXPECT_NE(a, b);
  // A fighter without model gets a zeroed controller in its slot; the battle's objects
  // forget it when it goes.
  fx.set_fighter(88, 0);
  call(symbols::sym_system_enter_fighter, {0});
  const u32 bare = create(1);
  ASSERT_NE(bare, 0u);
  EXPECT_EQ(slot(1), bare);
  // A controller that was set up holds its fade length here, and even a fade of 0 is stored as 1.
  // Reading 0 after asking for 5 frames therefore shows that the setup was skipped.
  EXPECT_EQ(guest.word(bare + 28), 0u);
  EXPECT_EQ(guest.word(bare + 16), 0u);
  call(symbols::sym_LookAtCtlDestroy, {bare});
  EXPECT_EQ(slot(1), 0u) << "the slot of a fighter the controller does not know";
}

// The bone-follow step on the host, in floats as the game computes it.
struct Follower {
  // Unit direction of the follower, the counterpart of the three floats at offset 80 of the
  // guest's node state.
  std::array<float, 3> aim;
  // World matrix of the latest step. The next step takes it as the previous one, so it has to be
  // kept between frames.
  Mat4 current;
};
// Blends a quarter of the normalised pull into the aim. The pull is the bone's last movement
// reversed, plus a droop along -y, seen in the bone's own axes. k is 0 for node 3 and 1 for node
// 4.
void follow_step(Follower& f, const Mat4& parent_world, const Mat4& local, int k) {
  const Mat4 previous = f.current;
  Mat4 m{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float v = 0;
      // Row vectors: the local matrix stands on the left and the translation sits in elements 12
      // to 14. Swapping the factors would turn the offset by the wrong matrix.
      for (int i = 0; i < 4; ++i) v += local[4 * r + i] * parent_world[4 * i + c];
      m[4 * r + c] = v;
    }
  }
  f.current = m;
  // Node 3 trails with factor 5 and node 4 with 4. A move of +0.3 in x gives node 3 a pull of
  // (-0.3 * 5, -0.2, 0) = (-1.5, -0.2, 0).
  const float drag = 5.0f - static_cast<float>(k);
  const float d[3] = {(previous[12] - m[12]) * drag, (previous[13] - m[13]) * drag - 0.2f, (previous[14] - m[14]) * drag};
  float n[3];
  // Dotting with the rows carries the world vector into the bone's axes. This equals the inverse
  // rotation as long as the rows are orthonormal, which holds for the translations used here.
  for (int r = 0; r < 3; ++r) n[r] = d[0] * m[4 * r] + d[1] * m[4 * r + 1] + d[2] * m[4 * r + 2];
  const float nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A pull of zero length becomes a zero vector instead of a division by 0, and the aim then stays
  // as it was.
  for (float& v : n) v = nl > 0 ? v / nl : 0;
  std::array<float, 3> v = {f.aim[0] + 0.25f * n[0], f.aim[1] + 0.25f * n[1], f.aim[2] + 0.25f * n[2]};
  // The whole vector is turned round when x is negative, so the aim stays in the half space x >=
  // 0. An aim of (0, 1, 0) with n = (-1, 0, 0) gives (-0.25, 1, 0) and then (0.25, -1, 0).
  if (v[0] < 0) v = {-v[0], -v[1], -v[2]};
  const float vl = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // The aim must come in with unit length. Then n takes away at most 0.25 and vl is at least 0.75,
  // so the division holds, and the result is a unit vector for the next frame.
  f.aim = {v[0] / vl, v[1] / vl, v[2] / vl};
}

// Checks the context's setup and reuse, then the cases that must not move anything, and last
// twelve frames against follow_step.
TEST_F(ChainSystemTest, NodesThreeAndFourTrailAndDroop) {
  ASSERT_EQ(call(symbols::sym_BoneFollowCreate, {kEngineInstance}), 1u);
  const u32 ctx = guest.word(kEngineInstance + kChainOwnerWord);
  ASSERT_NE(ctx, 0u);
  EXPECT_EQ(guest.word(ctx + 4), state(3));
  EXPECT_EQ(guest.word(ctx + 8), state(4));
  EXPECT_EQ(guest.floats<16>(ctx + 12), identity4());
  // Four matrices of 64 bytes start at 12, the two current ones and then the two previous ones at
  // 12 + 128. The follower count comes after them at 12 + 256 = 268.
  EXPECT_EQ(guest.word(ctx + 12 + 256), 2u);
  const u32 blocks = heap_blocks();
  EXPECT_EQ(call(symbols::sym_BoneFollowCreate, {kEngineInstance}), 1u) << "an earlier context is set up afresh";
  EXPECT_EQ(guest.word(kEngineInstance + kChainOwnerWord), ctx);
  EXPECT_EQ(heap_blocks(), blocks);
  // No motion record, or a pause: nothing moves.
  const auto aims = [&] {
    return std::array<Vec3, 2>{fx.vec(state(3) + 80), fx.vec(state(4) + 80)};
  };
  const auto before = aims();
  // The motion word is still empty here. The second call has a motion word but a pause, so each
  // reason to stand still is tried without the other.
  call(symbols::sym_BoneFollowUpdate, {kEngineInstance, kEngineFighter, ctx});
  guest.set_word(symbols::sym_GamePause, 15);
  fx.set_fighter(kFighterMotion, 1);
  call(symbols::sym_BoneFollowUpdate, {kEngineInstance, kEngineFighter, ctx});
  EXPECT_EQ(aims(), before);
  EXPECT_EQ(guest.floats<16>(ctx + 12 + 128), (std::array<float, 16>{})) << "previous matrices untouched";
  guest.set_word(symbols::sym_GamePause, 0);
  // The model moves along +x, then stands: each frame against the host's step.
  std::array<Follower, 2> model = {Follower{{1, 0, 0}, identity4()}, Follower{{0, 1, 0}, identity4()}};
  fx.set_floats(state(3) + 80, {1, 0, 0});
  fx.set_floats(state(4) + 80, {0, 1, 0});
  for (int t = 0; t < 12; ++t) {
    // x runs 0, 0.3, ... up to 1.5 at t = 5 and stays there. From t = 6 the movement term is 0 and
    // the droop alone bends the aims.
    fx.set_local(2, translation(t < 6 ? 0.3f * static_cast<float>(t) : 1.5f, 0, 0));
    fx.pose();
    // The parents' matrices and the locals are read before the guest's update, so the host works
    // from the same pose as the guest and not from one the update has touched.
    const Mat4 parent0 = fx.world(2), parent1 = fx.world(3);
    follow_step(model[0], parent0, fx.local(3), 0);
    follow_step(model[1], parent1, fx.local(4), 1);
    call(symbols::sym_BoneFollowUpdate, {kEngineInstance, kEngineFighter, ctx});
    const auto got = aims();
    for (int k = 0; k < 2; ++k) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[k][i], model[k].aim[i], 1e-5) << "frame " << t << " follower " << k;
    }
    EXPECT_EQ(fx.node_flags(3) & (0x1 | kNodeChanged), 0x1 | kNodeChanged);
  }
  EXPECT_GT(model[0].aim[0], 0.0f);
  call(symbols::sym_BoneFollowDestroy, {kEngineInstance});
  EXPECT_EQ(guest.word(kEngineInstance + kChainOwnerWord), 0u);
  EXPECT_EQ(heap_blocks(), 0u);
  // The word is already empty, so a second destroy must find nothing to free.
  call(symbols::sym_BoneFollowDestroy, {kEngineInstance});
  EXPECT_EQ(heap_blocks(), 0u);
}

// Covers a context word that belongs to something else, handed to create, destroy and update, and
// then models whose node states stop early.
TEST_F(ChainSystemTest, BoneFollowTakesOnlyItsOwnContextsAndSkipsMissingNodes) {
  // A word that holds something else (a chain owner) is neither replaced nor freed.
  guest.set_word(kEngineInstance + kChainOwnerWord, kEngineFighter);
  EXPECT_EQ(call(symbols::sym_BoneFollowCreate, {kEngineInstance}), 0u);
  call(symbols::sym_BoneFollowDestroy, {kEngineInstance});
  EXPECT_EQ(guest.word(kEngineInstance + kChainOwnerWord), kEngineFighter);
  // With a motion word set, a missing motion record cannot be what keeps the aim still. The
  // foreign context has to be the reason.
  fx.set_fighter(kFighterMotion, 1);
  const auto before = fx.vec(state(3) + 80);
  call(symbols::sym_BoneFollowUpdate, {kEngineInstance, kEngineFighter, kEngineFighter});
  EXPECT_EQ(fx.vec(state(3) + 80), before);
  // Without node 4's state the second follower is skipped; without node 3's both are.
  for (const u32 with_states : {4u, 3u}) {
    fx.setup(with_states);
    fx.set_fighter(kFighterMotion, 1);
    ASSERT_EQ(call(symbols::sym_BoneFollowCreate, {kEngineInstance}), 1u);
    const u32 ctx = guest.word(kEngineInstance + kChainOwnerWord);
    EXPECT_EQ(guest.word(ctx + 8), 0u);
    call(symbols::sym_BoneFollowUpdate, {kEngineInstance, kEngineFighter, ctx});
    EXPECT_EQ(fx.node_flags(3) & 0x1, with_states == 4 ? 1u : 0u) << with_states;
    call(symbols::sym_BoneFollowDestroy, {kEngineInstance});
    EXPECT_EQ(heap_blocks(), 0u);
  }
}

// When the blended direction has no usable length the old aim must stay, and the node must still
// be flagged as changed.
TEST_F(ChainSystemTest, BoneFollowKeepsADirectionThatCannotBeNormalised) {
  // Standing still, node 3's follower is pulled by the droop alone: n = (0, -1, 0), so an
  // aim of (x, 0.25, 0) blends into v = (x, 0, 0).
  const struct {
    const char* what;
    float x;
    Vec3 aim;
  } cases[] = {
      {"v is zero", 0.0f, {0.0f, 0.25f, 0.0f}},
      {"|v| squared underflows to 0", 1e-30f, {1e-30f, 0.25f, 0.0f}},
      {"|v| squared is denormal: normalised", 1e-20f, {1.0f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    fx.setup();
    for (u32 b = 1; b < 12; ++b) fx.set_local(b, translation(0.5f, 0, 0));
    fx.pose();
    fx.set_fighter(kFighterMotion, 1);
    ASSERT_EQ(call(symbols::sym_BoneFollowCreate, {kEngineInstance}), 1u) << c.what;
    const u32 ctx = guest.word(kEngineInstance + kChainOwnerWord);
    // This first update makes the current pose the last matrix. Without it the second one would
    // see a jump from identity, and the pull would not be the droop alone.
    call(symbols::sym_BoneFollowUpdate, {kEngineInstance, kEngineFighter, ctx});
    fx.set_floats(state(3) + 80, {c.x, 0.25f, 0.0f});
    // Cleared so that the flags checked below can only come from the second update.
    fx.set_node_flags(3, 0);
    call(symbols::sym_BoneFollowUpdate, {kEngineInstance, kEngineFighter, ctx});
    const Vec3 got = fx.vec(state(3) + 80);
    // The y element decides the first two rows: 0.25 means the old aim was kept, while the blended
    // v has y = 0.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.aim[i], 1e-5) << c.what << " element " << i;
    EXPECT_EQ(fx.node_flags(3) & (0x1 | kNodeChanged), 0x1 | kNodeChanged) << c.what;
    call(symbols::sym_BoneFollowDestroy, {kEngineInstance});
  }
}

// Starts the driver for character 2 with limits 10 and 20, which put the fighter near. Level 0
// lets the handler run, and the step at level 1 rests the model.
class JointDriverTest : public ChainSystemTest {
 protected:
  void SetUp() override {
    ChainSystemTest::SetUp();
    fx.set_fighter(fighter_at::kCharacter, 2);
    call(symbols::sym_system_enter_fighter, {0});
    call(symbols::sym_system_driver_range, {bits(10.0f), bits(20.0f)});
    call(symbols::sym_JointDriverInit);
    // The first step only starts the driver and calls no handler, so it is spent here and the next
    // step in a test is the first real run.
    call(symbols::sym_JointDriverStep);
  }
  // Copies the guest's log in call order: 1 stands for the handler, 2 for the alternative one.
  std::vector<u32> calls() {
    std::vector<u32> out;
    for (u32 i = 0; i < guest.word(symbols::sym_driver_call_count); ++i) out.push_back(guest.word(symbols::sym_driver_calls + 4 * i));
    return out;
  }
  u32 level() { return call(symbols::sym_JointDriverLevel, {kEngineFighter, kEngineInstance}); }
};

// Node 4 is only read by the handler and node 5 is changed. They start with opposite flags, so
// each result has to come from the run.
TEST_F(JointDriverTest, ARunWritesBackOnlyTheJointsTheHandlerChanged) {
  EXPECT_TRUE(calls().empty()) << "the first step only starts the driver";
  fx.set_node_flags(4, kHeld | 0x1);
  fx.set_node_flags(5, 0);
  const Mat4 before6 = fx.local(6);
  call(symbols::sym_JointDriverStep);
  EXPECT_EQ(calls(), std::vector<u32>{1});
  EXPECT_EQ(fx.node_flags(4), kNodeChanged) << "read: handed to the animation";
  EXPECT_EQ(fx.node_flags(5), kHeld) << "written back: held";
  // 10 degrees at 182.04445 units per degree is 1820.4, cut to 1820 before the matrix is built.
  // The host has to cut it too, or it would compare with a slightly different turn.
  const Mat4d turned = rotation(0, static_cast<int32_t>(10.0f * 182.04445f));
  const Mat4 got = fx.local(5);
  for (int e = 0; e < 12; ++e) EXPECT_NEAR(got[e], turned[e], 1e-6) << "element " << e;
  // The bone started at the 0.5 that SetUp gave it, and 0.1 was added.
  EXPECT_NEAR(got[12], 0.6f, 1e-6) << "one tenth of the scratch's step";
  EXPECT_EQ(fx.local(6), before6);
  call(symbols::sym_JointDriverTerm);
  call(symbols::sym_JointDriverStep);
  EXPECT_EQ(calls(), std::vector<u32>{1});
}

// The change from 14 to 0 starts a count of three that includes the step on which it is seen,
// hence 1, 2, 2, 2, 1. Motion class 2 picks the alternative on every step without a count, and
// costume 1 has no alternative to pick.
TEST_F(JointDriverTest, TheAlternativeHandlerRunsForThreeCountedFramesAfterAChange) {
  const struct {
    const char* what;
    std::vector<int32_t> actions;
    u32 motion_flags;
    int32_t costume;
    std::vector<u32> handlers;
  } cases[] = {
      {"into standing from 14", {14, 0, 0, 0, 0}, 0, 0, {1, 2, 2, 2, 1}},
      {"motion class 2", {64, 64}, 0x2000, 0, {2, 2}},
      {"no alternative: the handler", {64, 14, 0}, 0x2000, 1, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    // A fresh start empties the call log and any count left over from the row before.
    SetUp();
    fx.set_fighter(kFighterCostume, static_cast<u32>(c.costume));
    guest.call(symbols::sym_chain_set_action_words, {0, c.motion_flags, 0});
    for (const int32_t action : c.actions) {
      fx.set_fighter(fighter_at::kAction, static_cast<u32>(action));
      call(symbols::sym_JointDriverStep);
    }
    EXPECT_EQ(calls(), c.handlers) << c.what;
  }
}

TEST_F(JointDriverTest, TheLevelByDistanceFlagsAndTables) {
  const struct {
    const char* what;
    // The rows move the two limits and not the fighter: 10 and 20 make it near, 0 and 20 put it
    // between the limits, 0 and 0 make it far.
    float near_distance, far_distance;
    u32 model_flags, status0, status3, frame;
    int32_t character;
    u32 level;
  } cases[] = {
      {"near", 10, 20, 0, 0, 0, 0, 2, 0},
      {"both distances 0", 0, 0, 0, 0, 0, 0, 2, 1},
      {"mid distance, even frame", 0, 20, 0, 0, 0, 2, 2, 0},
      {"mid distance, odd frame", 0, 20, 0, 0, 0, 3, 2, 2},
      {"disabled", 10, 20, 0x2000000, 0, 0, 0, 2, 1},
      {"status 0x40000 without status 3 bit 2", 10, 20, 0, 0x40000, 0, 0, 2, 1},
      {"status 0x40000 with status 3 bit 2", 10, 20, 0, 0x40000, 0x2, 0, 2, 0},
      {"no handler for the character", 10, 20, 0, 0, 0, 0, 5, 2},
      {"a character outside the table", 10, 20, 0, 0, 0, 0, 92, 2},
  };
  for (const auto& c : cases) {
    // The scene is not rebuilt between rows, so each row writes all of its inputs, or the row
    // before would leak into it.
    fx.set_fighter(fighter_at::kCharacter, static_cast<u32>(c.character));
    call(symbols::sym_system_driver_range, {bits(c.near_distance), bits(c.far_distance)});
    guest.set_word(kEngineInstance, c.model_flags);
    fx.set_fighter(fighter_at::status(0), c.status0);
    fx.set_fighter(fighter_at::status(3), c.status3);
    call(symbols::sym_system_enter_fighter, {c.frame});
    EXPECT_EQ(level(), c.level) << c.what;
  }
  fx.setup(3);
  EXPECT_EQ(level(), 0u) << "node 3 without bone";
}

// A row has four costumes, so character 1 with costume 4 would index 4 * 1 + 4 = 8, the first
// entry of character 2. Costume 3 is inside the row but has no handler, and it gives the same
// level 2.
TEST_F(JointDriverTest, ACostumeOutsideTheTablesRowsGetsLevel2) {
  // Read unchecked, costumes 4 and 5 of character 1 would be character 2's costumes 0 and 1,
  // which have handlers.
  const struct {
    int32_t costume;
    u32 level;
  } cases[] = {{0, 0}, {3, 2}, {4, 2}, {5, 2}, {-1, 2}, {255, 2}};
  fx.set_fighter(fighter_at::kCharacter, 1);
  for (const auto& c : cases) {
    fx.set_fighter(kFighterCostume, static_cast<u32>(c.costume));
    EXPECT_EQ(level(), c.level) << "costume " << c.costume;
  }
}

// Slots 0 to 11 have a record. 12 and -1 are the nearest values outside, and for these neither a
// handler call nor a changed word may appear.
TEST_F(JointDriverTest, AFighterSlotOutsideTheDriversSlotsIsNeverDriven) {
  // The driver's slot records, a record either side of them and the state word after them.
  constexpr u32 kSlotBytes = 20;
  // The snapshot begins one record early, exactly where slot -1 would land, 20 bytes before slot
  // 0.
  const u32 from = symbols::sym_JointDriverSlots - kSlotBytes;
  const auto words = [&] {
    std::vector<u32> out;
    for (u32 at = from; at <= symbols::sym_JointDriverStateWord; at += 4) out.push_back(guest.word(at));
    return out;
  };
  const struct {
    int32_t slot;
    std::vector<u32> handlers;
  } cases[] = {{0, {1}}, {11, {1}}, {12, {}}, {255, {}}, {-1, {}}};
  for (const auto& c : cases) {
    SetUp();
    fx.set_fighter(0, static_cast<u32>(c.slot));
    fx.set_fighter(fighter_at::kAction, 14);
    const auto before = words();
    call(symbols::sym_JointDriverStep);
    EXPECT_EQ(calls(), c.handlers) << "slot " << c.slot;
    if (c.handlers.empty()) {
      EXPECT_EQ(words(), before) << "slot " << c.slot;
      EXPECT_EQ(guest.word(kEngineInstance) & 0x4000000, 0u) << "slot " << c.slot << " rested";
    }
  }
}

// Limits of 0 make the fighter far, so the step calls no handler and sets 0x4000000 on the model.
// The next near step calls the handler and clears that bit.
TEST_F(JointDriverTest, GoingFarRestsOnceAndTheNextRunClearsIt) {
  call(symbols::sym_system_driver_range, {bits(0.0f), bits(0.0f)});
  fx.set_fighter(fighter_at::kCharacter, 1);
  call(symbols::sym_JointDriverStep);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(guest.word(kEngineInstance) & 0x4000000, 0x4000000u);
  call(symbols::sym_system_driver_range, {bits(10.0f), bits(20.0f)});
  call(symbols::sym_JointDriverStep);
  EXPECT_EQ(calls(), std::vector<u32>{1});
  EXPECT_EQ(guest.word(kEngineInstance) & 0x4000000, 0u);
  call(symbols::sym_JointDriverNodeHold, {kEngineFighter, 7});
  EXPECT_EQ(fx.node_flags(7), kHeld);
  call(symbols::sym_JointDriverNodeAnimate, {kEngineFighter, 7});
  EXPECT_EQ(fx.node_flags(7), kNodeChanged);
  // Nothing is checked after this call: node -1 only has to be accepted without stopping the
  // guest.
  call(symbols::sym_JointDriverNodeHold, {kEngineFighter, static_cast<u32>(-1)});
  call(symbols::sym_JointDriverDisable, {kEngineInstance});
  EXPECT_EQ(guest.word(kEngineInstance) & 0x2000000, 0x2000000u);
  call(symbols::sym_JointDriverEnable, {kEngineInstance});
  EXPECT_EQ(guest.word(kEngineInstance) & 0x2000000, 0u);
}

// Reads the driver's progress from its state word: 0 before its first step, 1 once started,
// 0xFFFFFFFF after the end.
TEST_F(JointDriverTest, TheSystemStepsByItsSwitchAndStartsFreeOfWhatWasListed) {
  constexpr u32 kOptions = 36;
  call(symbols::sym_ChainSystemInit);
  call(symbols::sym_ChainUpdateAll);
  EXPECT_EQ(guest.word(symbols::sym_JointDriverStateWord), 0u) << "the switch is off";
  guest.set_word(symbols::sym_GameBattle, 0x80000000u);
  guest.set_word(symbols::sym_GameBattle + kOptions, 1);
  call(symbols::sym_ChainUpdateAll);
  EXPECT_EQ(guest.word(symbols::sym_JointDriverStateWord), 0u) << "four players: no driver step";
  // The option stays on, so clearing the battle flag alone lets the driver take its first step.
  guest.set_word(symbols::sym_GameBattle, 0);
  call(symbols::sym_ChainUpdateAll);
  EXPECT_EQ(guest.word(symbols::sym_JointDriverStateWord), 1u);
  // An owner and a controller still listed when the system starts again are freed without
  // their handler, and the fighter keeps its slot words.
  const u32 owner = call(symbols::sym_ChainOwnerCreate, {kEngineFighter});
  ASSERT_NE(owner, 0u);
  const u32 ctl = create(0);
  // Taken after the first owner exists, so entries written while creating it do not count in the
  // comparisons below.
  const u32 logged = guest.word(symbols::sym_owner_log_count);
  call(symbols::sym_ChainSystemInit);
  EXPECT_EQ(guest.word(symbols::sym_owner_log_count), logged);
  EXPECT_EQ(call(symbols::sym_SysVramLiveBlocks), 0u);
  EXPECT_EQ(heap_blocks(), 0u);
  EXPECT_EQ(nodes_in_use(), 0u);
  EXPECT_EQ(slot(0), ctl);
  EXPECT_EQ(guest.word(symbols::sym_ChainOwnerList), 0u);
  // The end releases through the handler and empties the controllers' slots.
  guest.set_word(kEngineInstance + kChainOwnerWord, 0);
  ASSERT_NE(call(symbols::sym_ChainOwnerCreate, {kEngineFighter}), 0u);
  create(2);
  call(symbols::sym_ChainSystemTerm);
  // The two entries cover the second owner's whole life, from its creation to its release by Term.
  EXPECT_EQ(guest.word(symbols::sym_owner_log_count), logged + 2);
  EXPECT_EQ(slot(2), 0u);
  EXPECT_EQ(call(symbols::sym_SysVramLiveBlocks), 0u);
  EXPECT_EQ(heap_blocks(), 0u);
  EXPECT_EQ(guest.word(symbols::sym_JointDriverStateWord), 0xFFFFFFFFu);
}

// Offset 0 marks the row that changes nothing. The word at 10932 counts only when with_second is
// 1, so that word appears twice with opposite results.
TEST_F(ChainSystemTest, AFighterTakesPartUnlessRemovedOrStopped) {
  const struct {
    u32 offset, value, with_second, active;
  } cases[] = {{0, 0, 1, 1}, {528, 0x80, 0, 0}, {10948, 1, 0, 0}, {10920, 2, 0, 0}, {10932, 1, 0, 1}, {10932, 1, 1, 0}};
  for (const auto& c : cases) {
    fx.setup();
    if (c.offset != 0) fx.set_fighter(c.offset, c.value);
    EXPECT_EQ(call(symbols::sym_BtlIsActive, {kEngineFighter, c.with_second}), c.active) << c.offset;
  }
  EXPECT_EQ(call(symbols::sym_BtlIsActive, {0, 1}), 0u);
}

}  // namespace
}  // namespace chain_test
