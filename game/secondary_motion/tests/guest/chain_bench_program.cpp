// One fighter slot's sixteen six-joint chains in both builds, for the benchmark's figures and
// the determinism check: a body bone driven along a path, the chains hanging from it, four
// capsules beside them. Input: {frames, mode}; mode bit 0 simulates every chain, bit 1 pushes
// every joint but the root out of the capsules. Output: the frames run, the bone count and
// every bone's world matrix after the last, word by word.
#include <stdint.h>

#include "core/base/heap.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/base/node_pool.h"
#include "core/platform/platform.h"
#include "guest_input.h"
#include "guest_test.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/math.h"
#include "secondary_motion/chain_bones.h"
#include "secondary_motion/chain_engine.h"

namespace {

// Builds a skeleton, defines the chains on it and runs the requested frames. For each frame
// drive_body moves the body bone and refreshes all world matrices, then each chain is simulated
// and pushed out of the capsules as the mode asks. The heaps, the angle tables and a first pose
// have to be ready before the chains are defined. The result is written as raw words, so two runs
// can be compared bit for bit.
constexpr int32_t kChains = kChainsPerFighter, kJoints = 6, kBody = 3, kFirstJoint = 4;
// With sixteen chains the joints fill bones 4 to 99, and the capsule nodes begin at 4 + 16 * 6 =
// 100.
constexpr int32_t kFirstCapsuleNode = kFirstJoint + kChains * kJoints;
// Two end nodes for each of the four capsules give 108 bones.
constexpr int32_t kBones = kFirstCapsuleNode + 8;
// The 2 stands for the frame count and the bone count: 2 + 16 * 108 = 1730 words.
static_assert(2 + 16 * kBones <= GUEST_RESULT_WORDS, "the output holds every bone's matrix");

alignas(64) uint8_t sys_area[0x20000];
alignas(64) uint8_t main_area[0x40000];
GmoBone bone_records[kBones];
GmoBone* bones[kBones];
GmoModel gmo;
int16_t node_table[1 + kBones];
ModelNode states[kBones];
ModelInstance instance;
FighterObject fighter;
ChainOwner owner;
// Four capsules and the closing entry with node -1.
CapsuleEntry capsules[5];

void set_identity(float* m) {
  // Multiples of 5 are the diagonal: 0, 5, 10 and 15.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void place(int32_t bone, float x, float y, float z) {
  set_identity(bone_records[bone].local);
  bone_records[bone].local[12] = x, bone_records[bone].local[13] = y, bone_records[bone].local[14] = z;
}

void build_scene(void) {
  gmo.bones = bones;
  gmo.bone_count = kBones;
  node_table[0] = kBones;
  for (int32_t b = 0; b < kBones; ++b) {
    GmoBone& bone = bone_records[b];
    bone.model = &gmo;
    bone.parent = -1;
    set_identity(bone.local);
    set_identity(bone.world);
    bones[b] = &bone;
    node_table[1 + b] = static_cast<int16_t>(b);
    states[b].bone = &bone;
    // The state points into the bone's own matrices, so a change to either is seen through both.
    states[b].local = bone.local;
    states[b].world = bone.world;
    set_identity(states[b].rest);
  }
  // Chain k hangs from the body at its own angle, each joint 0.15 further out.
  for (int32_t k = 0; k < kChains; ++k) {
    for (int32_t j = 0; j < kJoints; ++j) {
      const int32_t b = kFirstJoint + kJoints * k + j;
      // A parent has a lower index than its child. drive_body relies on this when it walks the
      // bones once in index order.
      bone_records[b].parent = j == 0 ? kBody : b - 1;
      // Chain 4 of sixteen sits a quarter turn round, so its root is at about (0, 0, 0.2).
      const float angle = 6.2831853f * static_cast<float>(k) / kChains;
      if (j == 0) place(b, 0.2f * cosf(angle), 0.0f, 0.2f * sinf(angle));
      else place(b, 0.15f, 0.0f, 0.0f);
    }
  }
  for (int32_t c = 0; c < 4; ++c) {
    const float z = -0.6f + 0.4f * static_cast<float>(c);
    // The capsule nodes have no parent, so they stay in place while the body moves past them.
    place(kFirstCapsuleNode + 2 * c, 0.3f, 0.5f, z);
    place(kFirstCapsuleNode + 2 * c + 1, 0.3f, -0.5f, z);
    capsules[c] = {kFirstCapsuleNode + 2 * c, kFirstCapsuleNode + 2 * c + 1, 0.08f};
  }
  capsules[4] = {-1, -1, -1.0f};
  instance.model = &gmo;
  instance.nodes = node_table;
  instance.node_states = reinterpret_cast<uint8_t*>(states);
  fighter.model = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&instance));
  owner = {kOwnerRunning, &fighter, ChainBlock[0]};
}

// Places the body from t alone, so the same frame number gives the same path in each run. At t =
// 20 x is 1.0 and the yaw is close to its peak of 2500 units.
void drive_body(uint32_t t) {
  SdkMat4 m;
  sdk_mat4_identity(&m);
  const int32_t yaw = static_cast<int32_t>(2500.0f * sinf(0.0785f * static_cast<float>(t)));
  MathMatRotY(&m, &m, yaw);
  // The position is written after the turn because the whole last row is replaced.
  m.rows[3] = {0.05f * static_cast<float>(t), 0.2f * sinf(0.1396f * static_cast<float>(t)), 0.01f * static_cast<float>(t), 1.0f};
  __builtin_memcpy(bone_records[kBody].local, &m, sizeof m);
  for (int32_t b = 0; b < kBones; ++b) ChainBoneWorld(bones[b]);
}

void put_bones(void) {
  result_put(kBones);
  for (int32_t b = 0; b < kBones; ++b) {
    for (int32_t i = 0; i < 16; ++i) {
      uint32_t word;
      // Copies the bits without converting the float, so even a difference in the last place
      // shows.
      __builtin_memcpy(&word, &bone_records[b].world[i], sizeof word);
      result_put(word);
    }
  }
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t head[2];  // frames, mode
  if (!guest_input_read(head, sizeof head)) {
    result_put(0xBAD);
    return;
  }
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
  HeapInit(&MainHeap, main_area, sizeof main_area);
  SysVramReset();
  GameFrameWords.video_total = kVideoLinearBytes;  // the joints on the main heap in both builds
  build_scene();
  // Gives the bones world matrices before the chains are defined on them.
  drive_body(0);
  static const float params[5] = {0.6f, 0.6f, 0.6f, 0.02f, 0.4f};
  static float angles[kJoints * 12];
  static float radii[kJoints];
  for (int32_t j = 0; j < kJoints; ++j) {
    const float block[12] = {0, 0, 0, 60, 60, 60, -60, -60, -60, 1.0f, 0.9f, 1.0f};
    for (int i = 0; i < 12; ++i) angles[12 * j + i] = block[i];
    radii[j] = 0.03f;
  }
  for (int32_t k = 0; k < kChains; ++k) {
    if (!ChainDefineByIndex(&owner, &owner.chains[k], &instance, kJoints, kFirstJoint + kJoints * k, params, angles,
                            radii, capsules, kChainAlwaysSimulate, "bench")) {
      result_put(0xBAD);
      return;
    }
  }
  uint32_t frames = 0;
  // Frame 0 was the starting pose, so the path goes on at t = 1.
  for (uint32_t t = 1; t <= head[0]; ++t, ++frames) {
    drive_body(t);
    for (int32_t k = 0; k < kChains; ++k) {
      Chain* chain = &owner.chains[k];
      if (head[1] & 1) ChainSimulate(&owner, chain, &instance, kJoints);
      // Starts at 1 to leave the root on the body. With mode 3 a chain is simulated first and its
      // joints are pushed out afterwards; with mode 0 only the bones are posed.
      for (int32_t j = 1; j < kJoints && (head[1] & 2); ++j) {
        ChainCollideBody(&owner, chain, &instance, &chain->joints[j], capsules);
      }
    }
  }
  result_put(frames);
  put_bones();
}
