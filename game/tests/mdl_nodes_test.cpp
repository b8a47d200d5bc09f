// The node accessors over a hand-built model instance (three bones, nodes 0-4 mapping to
// bones 2, none, 0, 7 and 1), recompiled.
#include <gtest/gtest.h>

#include "utils_guest.h"

namespace utils_test {
namespace {

class MdlNodesTest : public ::testing::Test {
 protected:
  u32 instance() { return symbols::sym_fixture_instance; }
  u32 bone(u32 n) { return guest.word(symbols::sym_fixture_bones + 4 * n); }
  u32 call(u32 function, int32_t n) { return guest.call(function, {instance(), static_cast<u32>(n)}); }
  UtilsGuest guest;
};

TEST_F(MdlNodesTest, BoneIndexAndValidity) {
  const struct {
    int32_t node, bone, valid;
  } cases[] = {{0, 2, 0}, {1, -1, -1}, {2, 0, 2}, {3, 7, 3}, {4, 1, 4}, {5, -1, -1}, {-1, -1, -1}, {40000, -1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int32_t>(call(symbols::sym_MdlNodeBoneIndex, c.node)), c.bone) << c.node;
    EXPECT_EQ(static_cast<int32_t>(call(symbols::sym_MdlNodeValid, c.node)), c.valid) << c.node;
  }
  // Without node states no node is valid; without a node table no node has a bone.
  guest.set_word(instance() + 92, 0);
  EXPECT_EQ(static_cast<int32_t>(call(symbols::sym_MdlNodeValid, 0)), -1);
  guest.set_word(instance() + 72, 0);
  EXPECT_EQ(static_cast<int32_t>(call(symbols::sym_MdlNodeBoneIndex, 0)), -1);
}

// Matrices and states of the node's bone; node 3's bone 7 is past the three bones: null.
TEST_F(MdlNodesTest, MatricesAndStatesOfTheNodesBone) {
  const struct {
    int32_t node;
    int32_t bone;
  } cases[] = {{0, 2}, {2, 0}, {4, 1}, {1, -1}, {3, -1}, {9, -1}};
  const u32 world_field = guest.call(symbols::sym_utils_bone_world_offset, {});
  const u32 local_field = guest.call(symbols::sym_utils_bone_local_offset, {});
  for (const auto& c : cases) {
    const u32 b = c.bone < 0 ? 0 : bone(static_cast<u32>(c.bone));
    EXPECT_EQ(call(symbols::sym_MdlNodeMatrix, c.node), c.bone < 0 ? 0 : b + world_field) << c.node;
    EXPECT_EQ(call(symbols::sym_MdlNodePos, c.node), c.bone < 0 ? 0 : b + world_field + 48) << c.node;
    EXPECT_EQ(call(symbols::sym_MdlNodeLocalMatrix, c.node), c.bone < 0 ? 0 : b + local_field) << c.node;
    EXPECT_EQ(call(symbols::sym_MdlNodeState, c.node), c.bone < 0 ? 0 : symbols::sym_fixture_states + 320 * c.bone)
        << c.node;
  }
}

// A pending scale is multiplied into rows 0-2 once, when the world matrix is first asked for.
TEST_F(MdlNodesTest, MatrixAppliesThePendingScaleOnce) {
  const u32 b = bone(2);
  const u32 world = b + guest.call(symbols::sym_utils_bone_world_offset, {});
  const u32 flags = b + guest.call(symbols::sym_utils_bone_flags_offset, {});
  Mat4 m;
  for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i + 1);
  guest.put(world, m);
  guest.put(world + 64, Vec3{2, 3, 0.5f});  // the pending scale follows the world matrix
  guest.set_word(flags, 0x80000000u);
  call(symbols::sym_MdlNodeMatrix, 0);
  call(symbols::sym_MdlNodeMatrix, 0);
  EXPECT_EQ(guest.floats<16>(world), (Mat4{2, 4, 6, 8, 15, 18, 21, 24, 4.5f, 5, 5.5f, 6, 13, 14, 15, 16}));
  EXPECT_EQ(guest.word(flags), 0u);
}

}  // namespace
}  // namespace utils_test
