// The set-up template that every character's handler runs over its row.
#include "secondary_motion/chain_setup.h"

#include "battle/battle_state.h"
#include "core/base/math_utils.h"
#include "core/spine/pause.h"
#include "secondary_motion/chain_bones.h"
#include "secondary_motion/chain_release.h"
#include "secondary_motion/chain_rules.h"

// Counted per character, not per owner: fighters of the same character share one count, and
// setting up either restarts it.
int32_t ChainSettleCounters[kChainCharacters];

namespace {

constexpr uint32_t kFourPlayers = 0x80000000u;
constexpr int32_t kArmJoints = 3;
const float kDefaultParams[5] = {1.0f, 1.0f, 1.0f, 0.2f, 0.1f};
const SdkVec3 kTipOffset = {0.2f, 0.0f, 0.0f};

ModelInstance* model_of(const ChainOwner* owner) {
  return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(owner->fighter->model));
}

bool four_players() { return (GameBattle.battle_flags & kFourPlayers) != 0; }

const ChainCostumeRule& costume_rule(const ChainSetupRow* row, const FighterObject* fighter) {
  const int32_t c = fighter->costume;
  // Entry 4 serves costumes outside 0-3. This differs from the enable word, which falls back to
  // costume 0.
  return row->costumes[c >= 0 && c < 4 ? c : 4];
}

void define(ChainOwner* owner, Chain* chain, const ChainPart& part) {
  ModelInstance* model = model_of(owner);
  // By index, only the first node is passed; otherwise the part's whole node list is.
  if (part.byIndex) {
    ChainDefineByIndex(owner, chain, model, part.joints, part.nodes[0], kDefaultParams, part.angles, part.radii,
                       part.capsules, part.flags, part.label);
  } else {
    ChainDefineByNodes(owner, chain, model, part.joints, part.nodes, kDefaultParams, part.angles, part.radii,
                       part.capsules, part.flags, part.label);
  }
  if (part.followNode < 0) return;
  // The arm's joints follow the body's arm bones from the part's first node on.
  const int32_t held = ChainJointsHeld(chain, kArmJoints);
  // With followNode 20, joints 0, 1 and 2 follow nodes 20, 21 and 22. arm_follow() later skips
  // joints whose parentBone is null.
  for (int32_t j = 0; j < held; ++j) chain->joints[j].parentBone = ChainNodeBone(model, part.followNode + j);
}

// Classes 7 and 8 with flag 0x20000: each joint takes its follow bone's local matrix, keeping
// its own translation (all joints, or only joint 0 for `rootOnly`). Otherwise the arm follows
// the animation. A part without joints, or a joint without a follow bone, is skipped.
void arm_follow(ChainOwner* owner, Chain* chain, ModelInstance* model, bool rootOnly) {
  if (chain->joints == nullptr) return;
  const int32_t motion = owner->fighter != nullptr ? ChainMotionClass(owner->fighter) : 0;
  if (!(chain->flags & kChainClasses78) || (motion != 7 && motion != 8)) {
    ChainFollowAnim(owner, chain, model, kArmJoints);
    return;
  }
  const int32_t held = ChainJointsHeld(chain, kArmJoints);
  for (int32_t j = 0; j < held; ++j) {
    ChainJoint& joint = chain->joints[j];
    if (joint.parentBone == nullptr || joint.local == nullptr) continue;
    ChainNodeTake(ChainNodeState(model, joint.node));
    SdkMat4 copy;
    __builtin_memcpy(&copy, joint.parentBone->local, sizeof copy);
    SdkMat4* local = reinterpret_cast<SdkMat4*>(joint.local);
    // The joint's own translation goes into the copy before the copy overwrites the joint, so the
    // follow bone itself is never changed. For `rootOnly`, joints 1 and 2 take the bone's
    // translation too.
    if (!rootOnly || j == 0) *MtxPosRow(&copy) = *MtxPosRow(local);
    __builtin_memcpy(local, &copy, sizeof copy);
  }
}

void collide_body(ChainOwner* owner, Chain* chain, ModelInstance* model, const ChainPart& part, int32_t joint) {
  // Makes sure the joint exists before its address is taken: joint 2 needs a held count of at
  // least 3.
  if (ChainJointsHeld(chain, joint + 1) > joint) {
    ChainCollideBody(owner, chain, model, &chain->joints[joint], part.capsules);
  }
}

void collide_tip(ChainOwner* owner, Chain* chain, ModelInstance* model, const ChainPart& part, int32_t joint) {
  if (ChainJointsHeld(chain, joint + 1) > joint) {
    ChainCollideTip(owner, chain, model, &chain->joints[joint], part.capsules, &kTipOffset);
  }
}

void update(ChainOwner* owner, Chain* chain, const ChainPart& part, bool four) {
  ModelInstance* model = model_of(owner);
  // Arm parts are handled before the flag test below, so they keep following the body even when
  // the chain isn't active.
  if (part.update == kPartUpdateArmFollow || part.update == kPartUpdateArmFollow1) {
    arm_follow(owner, chain, model, part.update == kPartUpdateArmFollow1);
    return;
  }
  // Both bits must be set, hence the comparison with the whole mask; a chain that is defined but
  // switched off isn't simulated.
  if (part.update == kPartUpdateNone || (chain->flags & (kChainDefined | kChainActive)) != (kChainDefined | kChainActive)) {
    return;
  }
  // Runs before the collision calls, so that they work on this step's joints.
  ChainUpdate(owner, chain, model, part.joints);
  switch (part.update) {
    case kPartUpdateBody1TwoPlayer:
      // Four-player battles skip only the collision here; the chain itself has already been
      // updated.
      if (!four) collide_body(owner, chain, model, part, 1);
      break;
    case kPartUpdateBody1: collide_body(owner, chain, model, part, 1); break;
    case kPartUpdateBody1Tip:
      collide_body(owner, chain, model, part, 1);
      collide_tip(owner, chain, model, part, 1);
      break;
    // Joint 1 is collided before joint 2, and the tip test applies to joint 2 alone.
    case kPartUpdateBody12:
    case kPartUpdateBody12Tip:
      collide_body(owner, chain, model, part, 1);
      collide_body(owner, chain, model, part, 2);
      if (part.update == kPartUpdateBody12Tip) collide_tip(owner, chain, model, part, 2);
      break;
    default: break;
  }
}

// The costume's parts in `slots`, ascending.
template <typename Step>
void each_part(ChainOwner* owner, const ChainCostumeRule& rule, uint32_t slots, Step step) {
  for (int32_t k = 0; k < kChainsPerFighter; ++k) {
    // Bit k selects chain k: a mask of 5 steps chains 0 and 2. A slot without a part is skipped
    // even when its bit is set.
    if ((slots >> k & 1u) && rule.slots[k] != nullptr) step(&owner->chains[k], *rule.slots[k]);
  }
}

void update_step(const ChainSetupRow* row, ChainOwner* owner, const ChainCostumeRule& rule) {
  const FighterObject* f = owner->fighter;
  // A pause, a stop or a hit stop freezes the chains and also holds the settle counter, since the
  // return comes before it.
  if (GamePause.value != 0 || f->stop_counter != 0 || f->hit_stop != 0) return;
  const bool four = four_players();
  uint32_t slots = rule.updated;
  // Outside four-player battles, and for any other fourPlayer value, the mask stays at
  // rule.updated.
  if (four && rule.fourPlayer == kFourPlayerNone) {
    slots = 0;
  } else if (four && rule.fourPlayer == kFourPlayerSettling) {
    int32_t& settle = ChainSettleCounters[row->character];
    slots = rule.everyFrame;
    // While the count is below kChainSettleSteps the settling parts run along with the everyFrame
    // ones; afterwards only the latter do. Each update call uses up one count, including one made
    // by ChainOwnerRefresh.
    if (settle < kChainSettleSteps) {
      slots |= rule.settling;
      ++settle;
    }
  }
  each_part(owner, rule, slots, [&](Chain* chain, const ChainPart& part) { update(owner, chain, part, four); });
}

}  // namespace

// Does the work of one state per call. A freshly created owner only gets its parts defined, and
// its first update comes with the next call.
int32_t ChainSetupRun(const ChainSetupRow* row, ChainOwner* owner, int32_t message) {
  // Only marks the owner; the joints are freed by a later call that finds the release state. This
  // answer needs no fighter, so it comes before the null check.
  if (row->answersRelease && (message & 1)) {
    owner->state = kOwnerRelease;
    return 1;
  }
  if (owner->fighter == nullptr) return 0;
  const ChainCostumeRule& rule = costume_rule(row, owner->fighter);
  switch (owner->state) {
    case kOwnerCreated:
      // Four-player battles have their own mask of parts to define, so some chains may stay
      // without joints.
      each_part(owner, rule, four_players() ? rule.defined4p : rule.defined,
                [&](Chain* chain, const ChainPart& part) { define(owner, chain, part); });
      ChainSettleCounters[row->character] = 0;
      owner->state = kOwnerRunning;
      break;
    case kOwnerRunning: update_step(row, owner, rule); break;
    case kOwnerRelease:
    // The state after kOwnerRelease releases as well; a repeat finds no joints left and does
    // nothing.
    case kOwnerRelease + 1:
      // Every chain that holds joints, whatever the costume or the battle says now.
      for (int32_t k = 0; k < kChainsPerFighter; ++k) {
        if (owner->chains[k].joints != nullptr) ChainRelease(owner, &owner->chains[k]);
      }
      break;
    default: break;
  }
  return 0;
}
