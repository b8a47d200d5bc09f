// Fighters' set-ups and extra joints through ChainUpdateAll, in both builds, for the
// benchmark's figures and the determinism check. Each fighter has a model of 160 bones (node
// n on bone n, in runs of ten under the body bone 0, which turns and moves every frame), an
// owner made by ChainOwnerCreate and an action that changes every 20 frames.
// Input: {frames, mode}; mode bit 0 clear: characters 12 (costume 0) and 62 (costume 2) in a
// two-fighter battle; set: 12.0, 22.2, 62.2 and 67.1 in a four-player battle; bit 1 moves the
// bodies without ChainUpdateAll (the benchmark's baseline).
// Output: the frames run, the fighter count, then per fighter and bone a word folded from
// its local matrix.
#include <stdint.h>

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/base/node_pool.h"
#include "core/platform/platform.h"
#include "fighters/chr_action.h"
#include "fighters/chr_slots.h"
#include "guest_input.h"
#include "guest_test.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/math.h"
#include "secondary_motion/chain_bones.h"
#include "secondary_motion/chain_owner.h"
#include "secondary_motion/chain_system.h"
#include "secondary_motion/joint_driver.h"

namespace {

constexpr int32_t kBones = 160, kMaxFighters = 4;
constexpr uint32_t kFourPlayers = 0x80000000u, kSwingSwitch = 0x1;
static_assert(2 + kMaxFighters * kBones <= GUEST_RESULT_WORDS, "the output holds every bone's word");

struct Cast {
  int32_t character, costume;
};
constexpr Cast kTwo[] = {{12, 0}, {62, 2}};
constexpr Cast kFour[] = {{12, 0}, {22, 2}, {62, 2}, {67, 1}};

struct Body {
  GmoBone records[kBones];
  GmoBone* bones[kBones];
  GmoModel gmo;
  int16_t nodes[1 + kBones];
  ModelNode states[kBones];
  ModelInstance instance;
  FighterObject fighter;
};

alignas(64) uint8_t sys_area[0x20000];
alignas(64) uint8_t main_area[0x40000];
Body bodies[kMaxFighters];

void set_identity(float* m) {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void build(Body& b, int32_t slot, const Cast& cast) {
  b.gmo.bones = b.bones;
  b.gmo.bone_count = kBones;
  b.nodes[0] = kBones;
  for (int32_t i = 0; i < kBones; ++i) {
    GmoBone& bone = b.records[i];
    bone.model = &b.gmo;
    bone.parent = i % 10 != 0 ? i - 1 : (i > 0 ? 0 : -1);
    set_identity(bone.local);
    set_identity(bone.world);
    if (i > 0) bone.local[13] = -0.05f;  // each bone a little below its parent
    b.bones[i] = &bone;
    b.nodes[1 + i] = static_cast<int16_t>(i);
    b.states[i].bone = &bone;
    b.states[i].local = bone.local;
    b.states[i].world = bone.world;
    set_identity(b.states[i].rest);
  }
  b.instance.model = &b.gmo;
  b.instance.nodes = b.nodes;
  b.instance.node_states = reinterpret_cast<uint8_t*>(b.states);
  b.fighter.slot = slot;
  b.fighter.team = slot & 1;
  b.fighter.character = cast.character;
  b.fighter.costume = cast.costume;
  b.fighter.model = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&b.instance));
  JointDriverSetRange(&b.instance, 0, 1000.0f);
  JointDriverSetRange(&b.instance, 1, 2000.0f);
  ChrSlotTable()[slot] = {1, {0, 0, 0}, &b.fighter};
  ChrActionTable[slot] = {0x2000, 0};  // a moving motion
}

// The body turns and sways; the upper arms and legs (nodes 9, 13, 16 and 19) swing.
void drive(Body& b, uint32_t t, int32_t k) {
  SdkMat4 m;
  sdk_mat4_identity(&m);
  const float phase = 0.0785f * static_cast<float>(t) + 0.5f * static_cast<float>(k);
  MathMatRotY(&m, &m, static_cast<int32_t>(2500.0f * sinf(phase)));
  m.rows[3] = {0.2f * sinf(0.5f * phase), 0.1f * sinf(0.9f * phase), 0.01f * static_cast<float>(t), 1.0f};
  __builtin_memcpy(b.records[0].local, &m, sizeof m);
  static const int32_t kLimbs[] = {9, 13, 16, 19};
  for (const int32_t node : kLimbs) {
    sdk_mat4_identity(&m);
    MathMatRotZ(&m, &m, static_cast<int32_t>(6000.0f * sinf(phase + 0.3f * static_cast<float>(node))));
    m.rows[3].y = -0.05f;
    __builtin_memcpy(b.records[node].local, &m, sizeof m);
  }
  b.fighter.action = static_cast<int32_t>(1 + (t / 20) % 3);
  for (int32_t i = 0; i < kBones; ++i) ChainBoneWorld(b.bones[i]);
}

uint32_t fold(const float* m) {
  uint32_t h = 2166136261u;
  for (int i = 0; i < 16; ++i) {
    uint32_t word;
    __builtin_memcpy(&word, &m[i], sizeof word);
    h = (h ^ word) * 16777619u;
  }
  return h;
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
  NodeInit();
  GameFrameWords.video_total = kVideoLinearBytes;  // the joints on the main heap in both builds
  const bool four = (head[1] & 1) != 0, chains = (head[1] & 2) == 0;
  const Cast* cast = four ? kFour : kTwo;
  const int32_t fighters = four ? 4 : 2;
  GameBattle.battle_flags = four ? kFourPlayers : 0;
  GameBattle.options = kSwingSwitch;
  ChainSystemInit();
  JointDriverStep();  // the driver starts
  for (int32_t k = 0; k < fighters; ++k) {
    build(bodies[k], k, cast[k]);
    drive(bodies[k], 0, k);
    if (ChainOwnerCreate(&bodies[k].fighter) == nullptr) {
      result_put(0xBAD);
      return;
    }
    ChainAllOn(&bodies[k].fighter);
  }
  uint32_t frames = 0;
  for (uint32_t t = 1; t <= head[0]; ++t, ++frames) {
    for (int32_t k = 0; k < fighters; ++k) drive(bodies[k], t, k);
    if (chains) ChainUpdateAll();
  }
  result_put(frames);
  result_put(static_cast<uint32_t>(fighters));
  for (int32_t k = 0; k < fighters; ++k) {
    for (int32_t i = 0; i < kBones; ++i) result_put(fold(bodies[k].records[i].local));
  }
}
