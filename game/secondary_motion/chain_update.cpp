// A chain's frame: the action history that opens and closes transition windows, and the
// choice between simulating the chain and letting the animation drive it.
#include "battle/battle_activity.h"
#include "fighters/chr_action.h"
#include "secondary_motion/chain_bones.h"
#include "secondary_motion/chain_engine.h"
#include "secondary_motion/chain_pose_transfer.h"
#include "secondary_motion/chain_rules.h"

namespace {

constexpr int32_t kWindowFrames = 4;
constexpr uint32_t kHeldStatus3 = 0x4;  // status word 3: the fighter holds its pose

// Which motion classes each class bit simulates in.
struct ClassRule {
  uint32_t flag;
  uint16_t classes;  // bit c: class c
};
// A chain may carry several of these bits and then simulates in the union of their classes. The
// last mask comes to 0x1FF, classes 0 to 8.
constexpr ClassRule kClassRules[] = {
    {kChainClasses128, (1 << 1) | (1 << 2) | (1 << 8)}, {kChainClasses28, (1 << 2) | (1 << 8)},
    {kChainClasses378, (1 << 3) | (1 << 7) | (1 << 8)}, {kChainClasses48, (1 << 4) | (1 << 8)},
    {kChainClasses78, (1 << 7) | (1 << 8)},             {kChainAllButClass9, 0x3FF & ~(1 << 9)},
};

bool usable(const ChainOwner* owner, const Chain* chain, const ModelInstance* model) {
  return owner != nullptr && chain != nullptr && model != nullptr && owner->fighter != nullptr;
}

// Runs before history(), so currentAction still holds the action of the last recorded frame. A new
// action keeps a window open only if that window had already counted a frame, and restarts its
// count; the rule can then open one whatever the count was.
void track(Chain* chain, const FighterObject* fighter) {
  if (fighter->action != chain->currentAction) {
    chain->transition = chain->transitionFrames > 0 ? 1 : 0;
    chain->transitionFrames = 0;
  }
  if (ChainTransitionRule(fighter, fighter->action, chain->currentAction, chain->previousAction,
                          chain->previousSubState)) {
    chain->transition = 1;
  }
}

bool simulates(const Chain& chain, const FighterObject* fighter) {
  if ((chain.flags & kChainAlwaysSimulate) || chain.transition == 1) return true;
  const int32_t cls = ChainMotionClass(fighter);
  for (const ClassRule& rule : kClassRules) {
    if ((chain.flags & rule.flag) && (rule.classes & (1u << cls))) return true;
  }
  return false;
}

// Counts only frames in which BtlIsActive holds. A window opened with the count at 0 stays open
// through counts 1, 2 and 3; the fourth closes it and hands the nodes to the animation in the same
// call, after that frame's simulation.
void history(ChainOwner* owner, Chain* chain, ModelInstance* model, int32_t n) {
  FighterObject* fighter = owner->fighter;
  chain->previousAction = chain->currentAction;
  chain->currentAction = fighter->action;
  chain->previousSubState = ChrActionSubState(fighter);
  if (!BtlIsActive(fighter, 1) || chain->transition != 1) return;
  if (++chain->transitionFrames < kWindowFrames) return;
  chain->transition = 0;
  chain->transitionFrames = 0;
  ChainFollowAnim(owner, chain, model, n);
}

}  // namespace

int32_t ChainUpdate(ChainOwner* owner, Chain* chain, ModelInstance* model, int32_t n) {
  if (!usable(owner, chain, model)) return 0;
  const FighterObject* fighter = owner->fighter;
  track(chain, fighter);
  // A held frame leaves the nodes alone and skips history(), so neither the stored actions nor the
  // window's count advance.
  if ((chain->flags & kChainHold) && (ChainStatusWord(fighter, 3) & kHeldStatus3)) return 1;
  int32_t result = 1;
  if (simulates(*chain, fighter)) {
    ChainSimulate(owner, chain, model, n);
  } else {
    ChainFollowAnim(owner, chain, model, n);
    result = 0;
  }
  history(owner, chain, model, n);
  return result;
}

int32_t ChainFollowAnim(ChainOwner* owner, Chain* chain, ModelInstance* model, int32_t n) {
  if (!usable(owner, chain, model)) return 0;
  const int32_t held = ChainJointsHeld(chain, n);
  for (int32_t i = 0; i < held; ++i) {
    ChainJoint& joint = chain->joints[i];
    ModelNode* node = ChainNodeState(model, joint.node);
    if (node == nullptr) continue;
    ChainNodeGive(node);
    JointPose pose;
    // ChainSimulate measures inertia from lastPosition, so it is kept current while the animation
    // drives; otherwise the first simulated frame would take all the movement since then as one
    // step.
    if (JointPoseFromWorld(model, &pose, joint.node)) joint.lastPosition = pose.position;
  }
  return 1;
}
