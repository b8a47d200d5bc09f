// A skinned fighter's swinging parts drawn in the game's frame on the booted kernel: the model
// in scene_file (written by the test) has a torso, a three-joint hair chain, a two-joint skirt
// chain and the ends of two capsules; the torso follows a recorded swing for scene_frames
// frames while both chains are simulated and pushed out of the capsules, then the model is
// drawn with GmoDraw between SysFrameBegin and SysFrameFlush under the ambient colour and one
// light. The draw buffer's offset is the result.
#include "core/base/heap.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/platform/platform.h"
#include "guest_test.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/gmo/gmo_draw.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/gu.h"
#include "sdk/math.h"
#include "tests/guest/test_scene_lights.h"
#include "secondary_motion/chain_bones.h"
#include "secondary_motion/chain_engine.h"

extern "C" {
uint8_t scene_file[0x40000] __attribute__((aligned(16)));
uint32_t scene_file_size;
uint32_t scene_frames;
}

namespace {

// The test's model: bone 0 the torso, 1-3 the hair, 4-5 the skirt, 6-9 the capsules' ends,
// 10 the skin over the torso and both chains.
constexpr int32_t kTorso = 0, kHair = 1, kHairJoints = 3, kSkirt = 4, kSkirtJoints = 2, kSkin = 10;
constexpr int32_t kMaxBones = 16;

alignas(64) uint8_t sys_area[0x20000];
alignas(64) uint8_t area[0x400000];
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};

int16_t node_table[1 + kMaxBones];
ModelNode states[kMaxBones];
ModelInstance instance;
FighterObject fighter;
ChainOwner owner;
const CapsuleEntry kCapsules[3] = {{6, 7, 0.12f}, {8, 9, 0.12f}, {-1, -1, -1.0f}};

void set_identity(float* m) {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// The model's nodes, one a bone, for the chain engine.
bool build_instance(GmoModel* model) {
  if (model->bone_count > kMaxBones || model->bone_count <= kSkin) return false;
  node_table[0] = static_cast<int16_t>(model->bone_count);
  for (int32_t b = 0; b < model->bone_count; ++b) {
    node_table[1 + b] = static_cast<int16_t>(b);
    states[b].bone = model->bones[b];
    states[b].local = model->bones[b]->local;
    states[b].world = model->bones[b]->world;
    set_identity(states[b].rest);
  }
  instance.model = model;
  instance.nodes = node_table;
  instance.node_states = reinterpret_cast<uint8_t*>(states);
  fighter.model = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&instance));
  owner = {kOwnerRunning, &fighter, ChainBlock[0]};
  return true;
}

bool define_chain(Chain* chain, int32_t joints, int32_t first, const char* name) {
  static const float params[5] = {0.6f, 0.6f, 0.6f, 0.02f, 0.4f};
  static float angles[kHairJoints * 12];
  static float radii[kHairJoints];
  for (int32_t j = 0; j < kHairJoints; ++j) {
    const float block[12] = {0, 0, 0, 60, 60, 60, -60, -60, -60, 1.0f, 0.9f, 1.0f};
    for (int i = 0; i < 12; ++i) angles[12 * j + i] = block[i];
    radii[j] = 0.05f;
  }
  return ChainDefineByIndex(&owner, chain, &instance, joints, first, params, angles, radii, kCapsules,
                            kChainAlwaysSimulate, name) != 0;
}

// Frame t of the recorded swing: the torso rolls and sways under the camera.
void swing_torso(GmoModel* model, uint32_t t) {
  const float ft = static_cast<float>(t);
  SdkMat4 m;
  sdk_mat4_identity(&m);
  MathMatRotZ(&m, &m, static_cast<int32_t>(3000.0f * sinf(0.11f * ft)));
  m.rows[3] = {0.35f * sinf(0.07f * ft), 0.1f * sinf(0.19f * ft), 3.0f, 1.0f};
  __builtin_memcpy(model->bones[kTorso]->local, &m, sizeof m);
  for (int32_t b = 0; b < model->bone_count; ++b) ChainBoneWorld(model->bones[b]);
}

}  // namespace

extern "C" void test_main(void) {
  SysGuInit(kBlack);
  SysRenderInit(0);
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  HeapInit(&MainHeap, area, sizeof area);
  MathInitTables();
  SysLoadBegin();  // the default view the frame projects with
  SysLoadEnd();
  GmoModel* model = GmoCreate(nullptr);
  if (GmoLoad(model, scene_file, scene_file_size, 0) != 1) return;
  GmoUpdateAll(model);
  if (!build_instance(model)) return;
  swing_torso(model, 0);
  Chain* hair = &owner.chains[0];
  Chain* skirt = &owner.chains[1];
  if (!define_chain(hair, kHairJoints, kHair, "hair") || !define_chain(skirt, kSkirtJoints, kSkirt, "skirt")) return;
  for (uint32_t t = 1; t <= scene_frames; ++t) {
    swing_torso(model, t);
    const struct {
      Chain* chain;
      int32_t joints;
    } chains[2] = {{hair, kHairJoints}, {skirt, kSkirtJoints}};
    for (const auto& c : chains) {
      ChainSimulate(&owner, c.chain, &instance, c.joints);
      for (int32_t j = 1; j < c.joints; ++j) {
        ChainCollideBody(&owner, c.chain, &instance, &c.chain->joints[j], kCapsules);
      }
    }
  }
  model->bones[kSkin]->flags |= kGmoBoneBlendStale;  // the skin follows the moved bones
  TestSceneLights(0.0f);
  SysFrameBegin();
  GmoDraw(model);
  SysFrameFlush();
  gu_sync();
  result_put(gu_draw_buffer_offset());
  GmoRelease(model);
}
