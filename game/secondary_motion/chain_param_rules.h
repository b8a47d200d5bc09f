// The extra-joint rules: each rule is a short list of blocks, each block one rule kind over
// its constants, run on the driver's pose scratch (joints by number; translations in tenths
// of a model unit, angles in degrees). A block runs only for targets that were read and
// adds 1 to each target it drives. The rules' records and their entry points are written
// from game/data/chain_rules.csv.
#pragma once
#include <stdint.h>

#include "sdk/types.h"
#include "secondary_motion/joint_driver.h"

SDK_EXTERN_C_BEGIN

enum ChainRuleKind : uint8_t {
  kRuleArm,            // A: upper-arm extra from its upper arm
  kRuleLeg,            // B: upper-leg extra from |ry| + |rz|
  kRuleLegSigned,      // B': as B over ry + rz
  kRuleLegOwnMove,     // C: tx from the legs unless the joint already moved out
  kRuleLegOwnAngles,   // D: translation from the target's own read angles
  kRuleWaistSwing,     // E1
  kRuleBreastTilt,     // E2
  kRuleLegScaled,      // E3
  kRuleLegBackSwing,   // E4
  kRuleLegPair,        // E5: two targets, one per leg
  kRuleSkirt1,         // S1-S10: skirt joints from both upper legs
  kRuleSkirt2,
  kRuleSkirt3,
  kRuleSkirt4,
  kRuleSkirt5,
  kRuleSkirt6,
  kRuleSkirt7,
  kRuleSkirt8,
  kRuleSkirt9,
  kRuleSkirt10,
};

enum { kChainRules = 73 };

struct ChainRuleBlock {
  uint8_t kind;
  uint8_t hasTy;  // kind A: ty = rz / L
  int16_t targets[2];  // -1: none
  int16_t sources[2];
  float c[4];  // A: P K L; B, B': D O C V; C: D O; D: D, tx and tz offsets
  float div[3];  // rx, ry, rz
};

struct ChainRule {
  const ChainRuleBlock* blocks;
  int32_t count;
};

extern const ChainRule ChainRules[kChainRules];
// The rules' entry points by rule number - 1 (R1 first).
extern const ChainParamHandler ChainRuleHandlers[kChainRules];

void ChainRuleRun(const ChainRule* rule, JointPose* scratch);

SDK_EXTERN_C_END
