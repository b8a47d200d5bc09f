// The motion benchmark's frame in both builds, for its qemu figures: four fighters ("f")
// playing the bank "a" in a loop, a model stepping the .bam "k", and the battle camera
// tracking the first two fighters (mode 4). Input: {frames, pack bytes, the pack padded to
// 4}. Each frame steps and poses the fighters, steps the .bam model and updates and applies
// the camera; the output is the frames done, a digest of the fighters' bone world matrices
// and the camera's eye and target after the last frame.
#include "fighters/chr_slots.h"
#include "files/res_cache.h"
#include "gamedata/gd_tables.h"
#include "guest_input.h"
#include "guest_test.h"
#include "instance_world.h"
#include "render3d/keyframe/keyframe_files.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/motion/motion_player.h"
#include "render3d/view/battle_camera.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kMaxPack = 1u << 20;
constexpr uint32_t kHeapBytes = 8u << 20;
constexpr int32_t kFighters = 4, kTracked = 2, kTrackMode = 4;
constexpr uint32_t kLoop = 0x8, kMatrixMode = 0x2, kKeyframeType = 0x8;

alignas(16) uint8_t pack[kMaxPack];
FighterObject objects[kTracked];
uint32_t side_words[kTracked];
BattleCamera camera;
BamTimer timer = {kBamLoop, 0.0f, 30.0f, 0.0f, 1.0f, 1.0f};

ModelNode* nodes(ModelInstance* instance) { return reinterpret_cast<ModelNode*>(instance->node_states); }

uint32_t digest_bytes(uint32_t h, const void* data, uint32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (uint32_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

// FNV-1a over every fighter bone's world matrix.
uint32_t pose_digest(ModelInstance* const* fighters) {
  uint32_t h = 2166136261u;
  for (int32_t f = 0; f < kFighters; ++f) {
    for (int32_t b = 0; b < fighters[f]->model->bone_count; ++b) h = digest_bytes(h, nodes(fighters[f])[b].world, 64);
  }
  return h;
}

// The first two fighters in slots 0 and 1, 3 apart, each the other's target.
void place(ModelInstance* const* fighters) {
  ObjectSlot* table = ChrSlotTable();
  memset(table, 0, sizeof(ObjectSlot) * kObjectSlots);
  for (int32_t s = 0; s < kTracked; ++s) {
    FighterObject& f = objects[s];
    memset(&f, 0, sizeof f);
    f.slot = s;
    f.player = s;
    f.model = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(fighters[s]));
    f.side_record = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&side_words[s]));
    f.position[0] = s == 0 ? -1.5f : 1.5f;
    table[s] = {1, {}, &f};
  }
  objects[0].target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&objects[1]));
  objects[1].target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&objects[0]));
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t head[2];  // frames, pack bytes
  if (!guest_input_read(head, sizeof head) || head[1] > kMaxPack || !guest_input_read(pack, (head[1] + 3) & ~3u) ||
      instance_setup(pack, head[1], kHeapBytes, 0) <= 0) {
    result_put(0xBAD);
    return;
  }
  MdlSystemInit();
  GdTablesInit();
  MotionFile* bank = MotFindData("a", 0);
  ModelInstance* fighters[kFighters];
  MotionPlayer* players[kFighters];
  for (int32_t f = 0; f < kFighters; ++f) {
    fighters[f] = MdlCreate("f", 0, 1);
    players[f] = fighters[f] != nullptr ? MotCreate(fighters[f], 1, 1) : nullptr;
    if (players[f] == nullptr || bank == nullptr) {
      result_put(0xBAD);
      return;
    }
    MotSetBank(players[f], 1, 0, bank);
    players[f]->flags |= kLoop;
    MotPlay(players[f], 0, 0.0f);
  }
  ModelInstance* prop = MdlCreate("f", 0, 1);
  ResEntry* keyframes = find_resource("k", kKeyframeType);
  if (prop == nullptr || keyframes == nullptr) {
    result_put(0xBAD);
    return;
  }
  prop->keyframes = keyframes;
  for (int32_t n = 0; n < prop->model->bone_count; ++n) nodes(prop)[n].flags |= kMatrixMode;
  place(fighters);
  memset(&camera, 0, sizeof camera);
  CamCreate(&camera);
  CamSetMode(&camera, kTrackMode, 0);
  uint32_t done = 0;
  for (uint32_t frame = 0; frame < head[0]; ++frame) {
    for (int32_t f = 0; f < kFighters; ++f) {
      MotStep(players[f]);
      MdlUpdatePose(fighters[f]);
    }
    BamStep(prop, &timer, 0);
    CamUpdate(&camera);
    CamApply(&camera);
    ++done;
  }
  result_put(done);
  result_put(pose_digest(fighters));
  result_put(digest_bytes(2166136261u, &camera.eye, 2 * sizeof(SdkVec3)));
}
