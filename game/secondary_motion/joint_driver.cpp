/*
 * Poses listed joints of fighters in play through a handler picked by character and costume. A
 * pass asks JointDriverLevel what a fighter gets: a full run, a return of its far nodes to rest,
 * or nothing this frame. A run reads the listed nodes into one scratch array shared by all
 * fighters, lets the handler change it and writes back the entries marked as changed, while a slot
 * per fighter carries the action history between frames. JointDriverInit must come first, and the
 * first step after it only switches the state to running.
 */
#include "secondary_motion/joint_driver.h"

#include "battle/battle_activity.h"
#include "core/base/sys_work.h"
#include "fighters/chr_action.h"
#include "fighters/chr_slots.h"
#include "gamedata/gd_data.h"
#include "render3d/view/battle_camera.h"
#include "sdk/math.h"
#include "sdk/string.h"
#include "secondary_motion/chain_bones.h"
#include "secondary_motion/chain_pose_transfer.h"
#include "secondary_motion/chain_rules.h"

int32_t JointDriverStateWord;
JointDriverSlot JointDriverSlots[kDriverSlots];
JointPose JointDriverScratch[256];

namespace {

constexpr uint32_t kHeldByDriver = 0x200000;
constexpr uint32_t kNodeRead = 0x1;
constexpr int32_t kAlternativeFrames = 3;
constexpr int32_t kFirstRestNode = 30;
constexpr int32_t kTeams = 4;
constexpr float kScratchScale = 10.0f;

ModelInstance* model_of(const FighterObject* fighter) {
  return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(fighter->model));
}

bool table_row(const FighterObject* f) {
  return f->character >= 0 && f->character < kDriverCharacters && f->costume >= 0 && f->costume < kDriverCostumes;
}

const ChainParamEntry* entry_of(const FighterObject* f) {
  return table_row(f) ? &ChainParamTable[f->character][f->costume] : nullptr;
}

// The list's joint numbers, as far as -1, a number outside 0-255 or 256 entries.
template <typename Visit>
void each_listed(const int32_t* list, Visit visit) {
  for (int i = 0; i < 256 && list[i] >= 0 && list[i] < 256; ++i) visit(list[i]);
}

void scale_translation(JointPose* pose, float by) {
  pose->position = {pose->position.x * by, pose->position.y * by, pose->position.z * by};
}

void rest_far(FighterObject* fighter, ModelInstance* model) {
  // The flag makes the copy happen once; run() clears it, so a fighter that comes near and leaves
  // again is rested anew.
  if (model->flags & kDriverRestedFar) return;
  // The level let only fighters inside the tables' rows come this far.
  const int32_t count = kGdChainCostumes[fighter->character][fighter->costume].extra;
  // With extra at 5 this covers nodes 30 to 34.
  for (int32_t n = kFirstRestNode; n < kFirstRestNode + count; ++n) {
    GmoBone* bone = ChainNodeBone(model, n);
    const ModelNode* node = ChainNodeState(model, n);
    if (bone != nullptr && node != nullptr) memcpy(bone->local, node->rest, sizeof node->rest);
  }
  model->flags |= kDriverRestedFar;
}

// Called ahead of after(), so lastAction is still the earlier run's. A new action during a partly
// counted window restarts the count; with the count at 0 it ends the window, unless the rule opens
// it again.
void before(JointDriverSlot* slot, const FighterObject* f) {
  if (f->action != slot->lastAction) {
    slot->useAlternative = slot->frames > 0 ? 1 : 0;
    slot->frames = 0;
  }
  if (ChainTransitionRule(f, f->action, slot->lastAction, slot->previousAction, slot->motionKind)) {
    slot->useAlternative = 1;
  }
}

void after(JointDriverSlot* slot, const FighterObject* f) {
  slot->previousAction = slot->lastAction;
  slot->lastAction = f->action;
  slot->motionKind = ChrActionSubState(f);
  if (!BtlIsActive(f, 1) || !slot->useAlternative) return;
  if (++slot->frames < kAlternativeFrames) return;
  slot->frames = 0;
  slot->useAlternative = 0;
}

void run(FighterObject* fighter, ModelInstance* model) {
  if (!table_row(fighter) || model != model_of(fighter)) return;
  model->flags &= ~kDriverRestedFar;
  // State 0 means not read, 1 read, and 2 or more set for writing back; clearing all 256 keeps
  // entries marked for the previous fighter from being written to this one.
  for (JointPose& pose : JointDriverScratch) pose.state = 0;
  const int32_t* list = ChainJointListTable[fighter->character][fighter->costume];
  if (list == nullptr) return;
  JointDriverSlot* slot = &JointDriverSlots[fighter->slot];
  before(slot, fighter);
  each_listed(list, [&](int32_t j) {
    ModelNode* node = ChainNodeState(model, j);
    // The driver's hold is dropped first, so a joint the handler leaves alone stays released.
    if (node != nullptr) node->flags = (node->flags & ~(kHeldByDriver | kNodeRead)) | kNodeChanged;
    if (!JointPoseReadNode(model, &JointDriverScratch[j], j)) return;
    // The handler sees translations at ten times the node's size: 0.25 becomes 2.5 here and is
    // scaled back before the write.
    scale_translation(&JointDriverScratch[j], kScratchScale);
    JointDriverScratch[j].state = 1;
  });
  const ChainParamEntry& entry = ChainParamTable[fighter->character][fighter->costume];
  ChainParamHandler handler = entry.handler;
  // The main handler stays in use when the row has no alternative.
  if ((ChainMotionClass(fighter) == 2 || slot->useAlternative) && entry.alternative != nullptr) {
    handler = entry.alternative;
  }
  if (handler != nullptr) handler(JointDriverScratch);
  each_listed(list, [&](int32_t j) {
    ModelNode* node = ChainNodeState(model, j);
    if (JointDriverScratch[j].state < 2 || node == nullptr) return;
    node->flags = (node->flags & ~kNodeChanged) | kHeldByDriver;
    scale_translation(&JointDriverScratch[j], 1.0f / kScratchScale);
    JointPoseWriteNode(model, &JointDriverScratch[j], j);
  });
  after(slot, fighter);
}

void pass(void) {
  // Fighters go by team, then by slot, and one whose team is outside 0 to 3 gets no step.
  for (int32_t team = 0; team < kTeams; ++team) {
    for (int32_t s = 0; s < kObjectSlots; ++s) {
      FighterObject* fighter = ChrGetBySlot(s);
      if (fighter == nullptr || fighter->team != team || fighter->slot < 0 || fighter->slot >= kDriverSlots) continue;
      ModelInstance* model = model_of(fighter);
      if (model == nullptr || (ChainStatusWord(fighter, 0) & 0x80u) || !ChrInPlay(fighter) ||
          !BtlIsActive(fighter, 1)) {
        continue;
      }
      const int32_t level = JointDriverLevel(fighter, model);
      if (level == 0) run(fighter, model);
      else if (level == 1) rest_far(fighter, model);
    }
  }
}

void set_node(FighterObject* fighter, int32_t node, bool hold) {
  if (fighter == nullptr || fighter->model == 0 || node < 0) return;
  ModelNode* state = ChainNodeState(model_of(fighter), node);
  if (state == nullptr) return;
  // Setting one bit clears the other, so a node leaves here either held or marked changed.
  state->flags = hold ? (state->flags | kHeldByDriver) & ~kNodeChanged : (state->flags | kNodeChanged) & ~kHeldByDriver;
}

}  // namespace

void JointDriverInit(void) {
  JointDriverStateWord = kDriverStarting;
  memset(JointDriverSlots, 0, sizeof JointDriverSlots);
}

void JointDriverStep(void) {
  if (JointDriverStateWord == kDriverStarting) {
    JointDriverStateWord = kDriverRunning;
  } else if (JointDriverStateWord == kDriverRunning) {
    pass();
  }
}

void JointDriverTerm(void) { JointDriverStateWord = kDriverEnded; }

void JointDriverSetRange(ModelInstance* model, int32_t which, float distance) {
  if (model == nullptr) return;
  (which == 0 ? model->chain_near : model->chain_far) = distance;
}

void JointDriverDisable(ModelInstance* model) {
  if (model != nullptr) model->flags |= kDriverDisabled;
}

void JointDriverEnable(ModelInstance* model) {
  if (model != nullptr) model->flags &= ~kDriverDisabled;
}

void JointDriverNodeAnimate(FighterObject* fighter, int32_t node) { set_node(fighter, node, false); }
void JointDriverNodeHold(FighterObject* fighter, int32_t node) { set_node(fighter, node, true); }

// Returns 0 for a full run, 1 for resting the far nodes and 2 for leaving the fighter as it is
// this frame.
int32_t JointDriverLevel(FighterObject* fighter, ModelInstance* model) {
  int32_t level = 0;
  if (model->flags & kDriverDisabled) {
    level = 1;
  } else {
    GmoBone* hip = ChainNodeBone(model, kModelScaleNode);
    if (hip == nullptr) return 0;
    const SdkVec4& at = ChainBoneWorld(hip)->rows[3];
    const BattleCamera* camera = BattleCameraCurrent();
    const SdkVec3 eye = camera != nullptr ? camera->eye : SdkVec3{0.0f, 0.0f, 0.0f};
    const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
    const float d = sqrtf(dx * dx + dy * dy + dz * dz);
    if ((ChainStatusWord(fighter, 0) & 0x40000u) && !(ChainStatusWord(fighter, 3) & 0x2u)) {
      level = 1;
    } else if (d >= model->chain_far) {
      level = 1;
    } else if (d >= model->chain_near) {
      // Between the two ranges a fighter runs every other frame, the slot's low bit staggering
      // them: on frame 7, slot 1 gives an even result and runs, while slot 2 gives an odd one and
      // waits.
      level = ((GameSysWork.frame_counter ^ static_cast<uint32_t>(fighter->slot)) & 1u) ? 2 : 0;
    }
  }
  const ChainParamEntry* entry = entry_of(fighter);
  // Comes last so that it overrides the levels chosen above: a fighter with no table row or no
  // handler gets 2, even when its model is disabled.
  if (entry == nullptr || (entry->handler == nullptr && entry->alternative == nullptr)) return 2;
  return level;
}
