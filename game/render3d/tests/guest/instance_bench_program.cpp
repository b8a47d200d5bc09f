// The instance benchmark's frame in both builds, for its qemu figures: four fighters (clones
// of the pack's "f"), a stage ("stage") and a shadow under each fighter, every fighter node
// posed by angles. Input: {frames, pack bytes, the pack padded to 4}. Each frame turns node 1
// of every fighter, poses and draws them and the stage, and draws the shadows into one list;
// the output is the frames whose list held, the last list's words and a digest of the
// fighters' bone world matrices after the last frame.
#include "core/base/task.h"
#include "guest_input.h"
#include "guest_test.h"
#include "instance_world.h"
#include "render3d/model/mdl_draw.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/shadow/shadow.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"

namespace {

constexpr uint32_t kMaxPack = 1u << 20;
constexpr uint32_t kHeapBytes = 8u << 20;
constexpr int32_t kFighters = 4;
constexpr uint32_t kListWords = 0x8000;
constexpr uint32_t kAnglePosed = 0xE04;

alignas(16) uint8_t pack[kMaxPack];
alignas(16) uint32_t list[kListWords];

ModelNode* nodes(ModelInstance* instance) { return reinterpret_cast<ModelNode*>(instance->node_states); }

// FNV-1a over the bytes of every bone's world matrix.
uint32_t pose_digest(ModelInstance* const* fighters, int32_t count) {
  uint32_t h = 2166136261u;
  for (int32_t f = 0; f < count; ++f) {
    for (int32_t b = 0; b < fighters[f]->model->bone_count; ++b) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(nodes(fighters[f])[b].world);
      for (uint32_t i = 0; i < 64; ++i) h = (h ^ bytes[i]) * 16777619u;
    }
  }
  return h;
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t head[2];  // frames, pack bytes
  if (!guest_input_read(head, sizeof head) || head[1] > kMaxPack || !guest_input_read(pack, (head[1] + 3) & ~3u) ||
      instance_setup(pack, head[1], kHeapBytes, 0) <= 0) {
    result_put(0xBAD);
    return;
  }
  TaskInit();
  MdlSystemInit();
  ShadowInit(50);
  ModelInstance* fighters[kFighters] = {MdlCreate("f", 0, 1)};
  ModelInstance* stage = MdlCreate("stage", 0, 1);
  if (fighters[0] == nullptr || stage == nullptr || MdlClone(fighters[0], kFighters - 1, 0) != kFighters - 1) {
    result_put(0xBAD);
    return;
  }
  for (int32_t n = 1; n < kFighters; ++n) fighters[n] = MdlGetAttached(fighters[0], n);
  for (ModelInstance* f : fighters) {
    for (int32_t b = 1; b < f->model->bone_count; ++b) nodes(f)[b].flags = kAnglePosed;
    ShadowCreate(nullptr, f, 0x20000, 0, 0.6f);
  }
  uint32_t held = 0, words = 0;
  for (uint32_t frame = 0; frame < head[0]; ++frame) {
    ge_list_begin(gu_list(), list, kListWords);
    for (ModelInstance* f : fighters) {
      nodes(f)[1].angles[1] = static_cast<float>(frame % 360);
      MdlUpdatePose(f);
      MdlDraw(f);
    }
    MdlUpdatePose(stage);
    MdlDraw(stage);
    ShadowDrawAll(0);
    GeListWriter* writer = gu_list();
    held += writer->overflow ? 0 : 1;
    words = ge_list_size(writer);
  }
  result_put(held);
  result_put(words);
  result_put(pose_digest(fighters, kFighters));
}
