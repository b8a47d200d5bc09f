/*
 * Lets host tests work on the engine inside the guest, by calling its functions and by reading and
 * writing its memory at fixed offsets. The fixture keeps no copy of guest state, so each read
 * shows what the guest holds at that moment. Chains and joints are handed out as guest addresses,
 * to which the tests add the offsets below.
 */
#pragma once
#include <array>
#include <cstdint>

#include "chain_guest.h"

// The engine fixture of the chain tests, from the host: bones placed by their local
// matrices, chains and joints read by their fields.
namespace chain_test {

using Vec3 = std::array<float, 3>;

// Offsets in the chain and joint records.
namespace chain_at {
// Byte offsets in guest memory; they have to follow the guest's record layout, as nothing here
// checks them.
constexpr u32 kFlags = 0, kJointCount = 4, kJoints = 8, kParams = 20, kName = 52, kCurrentAction = 84;
constexpr u32 kTransition = 96, kTransitionFrames = 100;
}  // namespace chain_at
namespace joint_at {
// kBytes is the size of a whole joint record, the step from one joint to the next.
constexpr u32 kBytes = 192, kFlags = 0, kNode = 4, kBone = 8, kLocal = 12, kWorld = 16, kLastPosition = 20;
constexpr u32 kParentBone = 32, kVelocity = 36, kScale = 96, kRadius = 100, kScaledRadius = 104, kBindLocal = 112;
constexpr u32 kHalfWidth = 176;
}  // namespace joint_at
namespace fighter_at {
constexpr u32 kCharacter = 16, kStatus0 = 528, kAction = 1512, kHitStop = 10948;
// Status words are four bytes apart: status(3) is 528 + 12 = 540.
constexpr u32 status(int k) { return kStatus0 + 4 * static_cast<u32>(k); }
}  // namespace fighter_at

constexpr u32 kNodeStateBytes = 320;
constexpr u32 kNodeOwned = 0x400000, kNodeChanged = 0xE00;

Mat4 identity4();
Mat4 translation(float x, float y, float z);

// Holds only a reference, so the guest must outlive the fixture.
class EngineFixture {
 public:
  explicit EngineFixture(ChainGuest& guest) : guest_(guest) {}
  void setup(u32 with_states = 12) { guest_.call(symbols::sym_engine_setup, {with_states}); }
  void set_local(u32 bone, const Mat4& m) { guest_.put(guest_.call(symbols::sym_engine_bone_local, {bone}), m); }
  Mat4 local(u32 bone) { return guest_.floats<16>(guest_.call(symbols::sym_engine_bone_local, {bone})); }
  Mat4 world(u32 bone) { return guest_.floats<16>(guest_.call(symbols::sym_engine_bone_world, {bone})); }
  void pose() { guest_.call(symbols::sym_engine_pose, {}); }
  void set_parent(u32 bone, int32_t parent) {
    // A negative parent travels as its two's complement word: -1 becomes 0xFFFFFFFF.
    guest_.call(symbols::sym_engine_set_parent, {bone, static_cast<u32>(parent)});
  }
  u32 chain(u32 k) { return guest_.call(symbols::sym_engine_chain, {k}); }
  // Follows the joint pointer stored in the chain, then steps by whole records: joint 2 lies 384
  // bytes in. The index is not checked against the joint count.
  u32 joint(u32 k, u32 j) { return guest_.word(chain(k) + chain_at::kJoints) + joint_at::kBytes * j; }
  u32 define(u32 k, int32_t n, int32_t first, u32 flags, bool by_list = false) {
    return guest_.call(symbols::sym_engine_define,
                       {k, static_cast<u32>(n), static_cast<u32>(first), flags, by_list ? 1u : 0u});
  }
  // The flags are the first word of a node's 320-byte state, so those of node 3 lie at byte 960.
  u32 node_flags(u32 node) { return guest_.word(symbols::sym_engine_states + kNodeStateBytes * node); }
  void set_node_flags(u32 node, u32 flags) { guest_.set_word(symbols::sym_engine_states + kNodeStateBytes * node, flags); }
  void set_fighter(u32 offset, u32 value) { guest_.set_word(symbols::sym_engine_fighter + offset, value); }
  // Stores the floats' bit patterns in consecutive words from address on.
  void set_floats(u32 address, std::initializer_list<float> values) {
    u32 at = address;
    for (const float v : values) guest_.set_word(at, bits(v)), at += 4;
  }
  // A capsule is 12 bytes, two signed numbers and a float; capsule 2 starts at byte 24.
  void set_capsule(u32 i, int32_t a, int32_t b, float r) {
    const u32 at = symbols::sym_engine_capsules + 12 * i;
    guest_.set_word(at, static_cast<u32>(a));
    guest_.set_word(at + 4, static_cast<u32>(b));
    guest_.set_word(at + 8, bits(r));
  }
  Vec3 vec(u32 address) { return guest_.floats<3>(address); }

 private:
  ChainGuest& guest_;
};

}  // namespace chain_test
