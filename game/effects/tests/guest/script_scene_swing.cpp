#include "script_scene_swing.h"

#include "effects/hits/eft_hit_effect.h"
#include "effects/system/eft_listeners.h"
#include "script/seq_task.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

namespace {

constexpr int32_t kHitKind = 2, kHitNode = 150, kNodes = kHitNode + 1;
constexpr int32_t kListenerId = 40;
// The attacker's action-flag word (status 1): in an action, which keeps its sheet alive.
constexpr int kActionFlags = 1;
constexpr uint32_t kInAction = 0x2000;
// A list of its own: the hit signal to the effect list would reach it a second time.
constexpr int kListenerList = 2;

FighterObject fighters[2];
uint32_t pose_record[8];
int16_t nodes[1 + kNodes];

// The model's own node numbers, then node 150 on the root's bone.
void add_hit_node(ModelInstance* model) {
  const int16_t* own = model->nodes;
  const int32_t count = own != nullptr ? own[0] : 0;
  nodes[0] = kNodes;
  for (int32_t n = 0; n < kNodes; ++n) nodes[1 + n] = n < count ? own[1 + n] : -1;
  nodes[1 + kHitNode] = 0;
  model->nodes = nodes;
}

}  // namespace

void script_swing_setup(uint8_t* image, uint32_t offset, ModelInstance* model) {
  add_hit_node(model);
  memset(fighters, 0, sizeof fighters);
  memset(pose_record, 0, sizeof pose_record);
  for (uint32_t i = 0; i < 2; ++i) {
    FighterObject& f = fighters[i];
    f.slot = static_cast<int32_t>(i);
    f.player = static_cast<int32_t>(i);
    f.time_step = 1.0f;
    f.model = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(model));
    f.target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&fighters[1 - i]));
  }
  fighters[0].side_record = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pose_record));
  fighters[0].status[kActionFlags] = kInAction;
  auto* task = static_cast<SeqPlainTask*>(SeqStartPlainSub(image, offset, kListenerList, 0));
  if (task == nullptr) return;
  task->context.records[1].r[3] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(model));
  EftSetModelSlot(kListenerId, task);
}

void script_swing_hit(void) {
  ModelInstance* model = reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(fighters[0].model));
  const float* root = MdlNodeWorldMatrix(model, 0);
  const SdkVec3 at = root != nullptr ? SdkVec3{root[12], root[13], root[14]} : SdkVec3{0.0f, 0.0f, 0.0f};
  EftSpawnHitEffect(&fighters[0], &fighters[1], &at, nullptr, nullptr, kHitKind, -1, nullptr);
}
