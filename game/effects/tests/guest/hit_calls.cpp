// Guest entries of the hit effects' tests: an attacker and a defender on one three-node model
// (nodes 5, 130 and 150, each with a world matrix the test places), and a listener task in a
// listener slot that logs every event and hit signal it hears with the message words.
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/system/eft_listeners.h"
#include "guest_test.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/gum.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

namespace {

constexpr int32_t kNodes = 151, kBones = 3;
constexpr int32_t kBoneNodes[kBones] = {5, 130, 150};
constexpr uint32_t kEntryWords = 12, kLogEntries = 24;

struct HitModel {
  ModelInstance instance;
  GmoModel gmo;
  GmoBone bones[kBones];
  GmoBone* bone_list[kBones];
  int16_t nodes[1 + kNodes];
  ModelNode states[kBones];
};

struct HitLog {
  uint32_t count;
  uint32_t entries[kLogEntries][kEntryWords];
};

HitModel hit_model;
HitLog hit_log;
uint32_t pose_record[8];

int log_listener(void*, uint32_t message) {
  if (hit_log.count >= kLogEntries) return 0;
  const SysWork& c = GameSysWork;
  const uint32_t entry[kEntryWords] = {
      message, c.kill_target, c.kill_code,
      static_cast<uint32_t>(c.msg_int[0]), static_cast<uint32_t>(c.msg_int[1]), static_cast<uint32_t>(c.msg_int[2]),
      static_cast<uint32_t>(c.msg_int[3]), static_cast<uint32_t>(c.msg_int[4]), static_cast<uint32_t>(c.msg_int[5]),
      static_cast<uint32_t>(c.msg_int[25]), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c.msg_data[1])),
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c.msg_owner))};
  memcpy(hit_log.entries[hit_log.count++], entry, sizeof entry);
  return 0;
}

void make_model() {
  HitModel& m = hit_model;
  memset(&m, 0, sizeof m);
  m.nodes[0] = kNodes;
  for (int32_t n = 0; n < kNodes; ++n) m.nodes[1 + n] = -1;
  for (int32_t b = 0; b < kBones; ++b) {
    m.bone_list[b] = &m.bones[b];
    m.nodes[1 + kBoneNodes[b]] = static_cast<int16_t>(b);
    sdk_mat4_identity(reinterpret_cast<SdkMat4*>(m.bones[b].world));
    sdk_mat4_identity(reinterpret_cast<SdkMat4*>(m.bones[b].local));
    m.states[b].bone = &m.bones[b];
    m.states[b].world = m.bones[b].world;
    m.states[b].local = m.bones[b].local;
  }
  m.gmo.bones = m.bone_list;
  m.gmo.bone_count = kBones;
  m.instance.model = &m.gmo;
  m.instance.nodes = m.nodes;
  m.instance.node_states = reinterpret_cast<uint8_t*>(m.states);
}

}  // namespace

FighterObject eft_hit_fighters[2];

extern "C" {

// Both fighters cleared (slots 0 and 1, players 0 and 1, the attacker of `character` in
// motion `motion` facing the defender, both on the model), the log emptied, and the listener
// task in listener slot 40. Call after the objects' set-up.
void eft_hit_setup(int32_t character, int32_t motion) {
  make_model();
  memset(eft_hit_fighters, 0, sizeof eft_hit_fighters);
  memset(pose_record, 0, sizeof pose_record);
  pose_record[7] = static_cast<uint32_t>(motion);
  for (uint32_t i = 0; i < 2; ++i) {
    FighterObject& f = eft_hit_fighters[i];
    f.slot = static_cast<int32_t>(i);
    f.player = static_cast<int32_t>(i);
    f.time_step = 1.0f;
    f.model = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&hit_model.instance));
    f.target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&eft_hit_fighters[1 - i]));
  }
  eft_hit_fighters[0].character = character;
  eft_hit_fighters[0].side_record = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pose_record));
  memset(GameSysWork.msg_int, 0, sizeof GameSysWork.msg_int);
  memset(GameSysWork.msg_vectors, 0, sizeof GameSysWork.msg_vectors);
  GameSysWork.msg_data[1] = nullptr;
  hit_log.count = 0;
  EftSetModelSlot(40, TaskCreate(18, log_listener, 16));
}

FighterObject* eft_hit_fighter(int32_t i) { return &eft_hit_fighters[i]; }
const HitLog* eft_hit_log(void) { return &hit_log; }
// Node `n`'s world (`local` 0) or local (1) matrix of the shared model.
float* eft_hit_node(int32_t n, int32_t local) {
  for (int32_t b = 0; b < kBones; ++b) {
    if (kBoneNodes[b] == n) return local != 0 ? hit_model.bones[b].local : hit_model.bones[b].world;
  }
  return nullptr;
}
// The model without its local matrix of node 150 (the body node's bone removed).
void eft_hit_drop_body_node(void) { hit_model.nodes[1 + 150] = -1; }

}  // extern "C"
