// Character 22 in costume 0 drawn in the game's frame: the model file carries the body nodes the parts collide with, the nodes
// the extra-joint driver reads and drives, and the nodes of the costume's hems, hair and
// skirts. The character's own set-up defines and updates its parts and the driver runs with
// its near and far distances set while the body follows a recorded motion for scene_frames
// frames (or with the driver disabled); then the model is drawn with GmoDraw under the ambient
// colour and one light.
#include "core/base/heap.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/base/node_pool.h"
#include "core/platform/platform.h"
#include "fighters/chr_slots.h"
#include "chain_costume_scene.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/gmo/gmo_draw.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/gu.h"
#include "sdk/math.h"
#include "tests/guest/test_scene_lights.h"
#include "secondary_motion/chain_bones.h"
#include "secondary_motion/chain_owner.h"
#include "secondary_motion/joint_driver.h"

namespace {

constexpr int32_t kCharacter = 22, kNodes = 129, kMaxBones = 24;
// The model's bones in order and the node each one is; the skin (the last bone) is no node.
constexpr int32_t kBoneNodes[] = {3, 6, 9, 13, 16, 19, 30, 31, 34, 35, 120, 121, 122, 123, 124, 125, 126, 127, 128};
constexpr int32_t kBodyBones = sizeof kBoneNodes / sizeof kBoneNodes[0];
enum { kHip = 0, kLeftArm = 2, kRightArm = 3, kLeftLeg = 4, kRightLeg = 5 };

alignas(64) uint8_t sys_area[0x20000];
alignas(64) uint8_t area[0x400000];
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};

int16_t node_table[1 + kNodes];
ModelNode states[kMaxBones];
ModelInstance instance;
FighterObject fighter;
ChainOwner owner;
SdkMat4 rest_locals[kMaxBones];

// The nodes of the table above on their bones, each state resting at the bone's first pose.
bool build_instance(GmoModel* model) {
  if (model->bone_count != kBodyBones + 1 || model->bone_count > kMaxBones) return false;
  node_table[0] = kNodes;
  for (int32_t n = 0; n < kNodes; ++n) node_table[1 + n] = -1;
  for (int32_t b = 0; b < kBodyBones; ++b) node_table[1 + kBoneNodes[b]] = static_cast<int16_t>(b);
  for (int32_t b = 0; b < model->bone_count; ++b) {
    states[b].bone = model->bones[b];
    states[b].local = model->bones[b]->local;
    states[b].world = model->bones[b]->world;
    __builtin_memcpy(states[b].rest, model->bones[b]->local, sizeof states[b].rest);
    __builtin_memcpy(&rest_locals[b], model->bones[b]->local, sizeof rest_locals[b]);
  }
  instance.model = model;
  instance.nodes = node_table;
  instance.node_states = reinterpret_cast<uint8_t*>(states);
  fighter.character = kCharacter;
  fighter.costume = 0;
  fighter.slot = 0;
  fighter.model = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&instance));
  owner = {kOwnerCreated, &fighter, ChainBlock[0]};
  return true;
}

// Bone b at its rest place turned about z by `angle` (units of 0x10000 a turn).
void turn(GmoModel* model, int32_t b, int32_t angle) {
  SdkMat4 m = rest_locals[b];
  const SdkVec4 at = m.rows[3];
  MathMatRotZ(&m, &m, angle);
  m.rows[3] = at;
  __builtin_memcpy(model->bones[b]->local, &m, sizeof m);
}

// Frame t of the recorded motion: the hip sways and rolls, the legs stride, the arms swing.
void pose(GmoModel* model, uint32_t t) {
  const float ft = static_cast<float>(t);
  SdkMat4 hip;
  sdk_mat4_identity(&hip);
  MathMatRotZ(&hip, &hip, static_cast<int32_t>(2500.0f * sinf(0.09f * ft)));
  hip.rows[3] = {0.3f * sinf(0.06f * ft), -0.1f + 0.08f * sinf(0.17f * ft), 3.0f, 1.0f};
  __builtin_memcpy(model->bones[kHip]->local, &hip, sizeof hip);
  const int32_t stride = static_cast<int32_t>(6000.0f * sinf(0.13f * ft));
  turn(model, kLeftLeg, stride);
  turn(model, kRightLeg, -stride);
  const int32_t swing = static_cast<int32_t>(7000.0f * sinf(0.11f * ft + 0.5f));
  turn(model, kLeftArm, swing);
  turn(model, kRightArm, swing / 2);
}

void update_worlds(GmoModel* model) {
  for (int32_t b = 0; b < model->bone_count; ++b) ChainBoneWorld(model->bones[b]);
}

}  // namespace

extern "C" void chain_costume_graphics(void) {
  SysGuInit(kBlack);
  SysRenderInit(0);
}

extern "C" int chain_costume_draw(const uint8_t* file, uint32_t size, uint32_t frames, uint32_t driver) {
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  HeapInit(&MainHeap, area, sizeof area);
  MathInitTables();
  NodeInit();
  SysVramReset();
  ChainClearAll();
  SysLoadBegin();  // the default view the frame projects with
  SysLoadEnd();
  GmoModel* model = GmoCreate(nullptr);
  if (GmoLoad(model, file, size, 0) != 1) return 0;
  GmoUpdateAll(model);
  if (!build_instance(model)) return 0;
  pose(model, 0);
  update_worlds(model);
  const ChainSetupHandler setup = ChainSetupTable[kCharacter];
  if (setup == nullptr || setup(&owner, 0) != 0 || owner.chains[0].joints == nullptr) return 0;
  ChainAllOn(&fighter);
  // Fighter 22 alone in the object slots, inside the driver's near distance.
  ChrSlotTable()[0] = {1, {0, 0, 0}, &fighter};
  JointDriverSetRange(&instance, 0, 1000.0f);
  JointDriverSetRange(&instance, 1, 2000.0f);
  if (driver == 0) JointDriverDisable(&instance);
  JointDriverInit();
  JointDriverStep();
  for (uint32_t t = 1; t <= frames; ++t) {
    pose(model, t);
    update_worlds(model);
    JointDriverStep();
    update_worlds(model);
    setup(&owner, 0);
  }
  model->bones[kBodyBones]->flags |= kGmoBoneBlendStale;  // the skin follows the moved bones
  TestSceneLights(0.0f);
  SysFrameBegin();
  GmoDraw(model);
  SysFrameFlush();
  gu_sync();
  GmoRelease(model);
  return 1;
}
