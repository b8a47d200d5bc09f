// The records of the swinging chains: a chain of one fighter slot and its joints, with the
// flag bits that steer them. Scripts write their fields by offset, so the layouts are fixed.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

struct GmoBone;

enum ChainFlags : uint32_t {
  kChainDefined = 0x1,
  kChainActive = 0x2,
  kChainAlwaysSimulate = 0x4,
  kChainSkipRoot = 0x8,
  kChainCollideStanding = 0x10,
  kChainCarryRoot = 0x40,
  kChainAxisY = 0x200,
  kChainAxisZ = 0x400,
  kChainHold = 0x800,
  kChainClasses128 = 0x1000,
  kChainClasses28 = 0x2000,
  kChainClasses378 = 0x4000,
  kChainClasses48 = 0x8000,
  kChainAllButClass9 = 0x10000,
  kChainClasses78 = 0x20000,
  kChainSideLines = 0x40000,
};

enum ChainJointFlags : uint32_t {
  kJointCollided = 0x1,
  kJointDecayOnly = 0x2,
  kJointSkip = 0x4,
  kJointSkipWhileHeld = 0x8,
  kJointSkipWhileStatus1 = 0x10,
  kJointHalfRate = 0x20,
};

struct ChainJoint {
  uint32_t flags;
  int32_t node;
  GmoBone* bone;
  float* local;
  float* world;
  SdkVec3 lastPosition;
  GmoBone* parentBone;
  SdkVec3 velocity;
  SdkVec3 restAngles;  // degrees
  SdkVec3 maxAngles;
  SdkVec3 minAngles;
  SdkVec3 returnWeights;
  float scale;
  float radius;
  float scaledRadius;
  alignas(16) SdkMat4 bindLocal;
  float halfWidth;
};

struct Chain {
  uint32_t flags;
  int32_t jointCount;
  ChainJoint* joints;
  const void* capsules;  // the part's capsule list, entries of 12 bytes
  float scriptValue;
  float params[8];  // inertia x, y, z; gravity; velocity gain; three unused
  char name[32];
  int32_t currentAction;
  int32_t previousAction;
  int32_t previousSubState;
  uint8_t transition;
  int32_t transitionFrames;
};

enum { kChainsPerFighter = 16, kChainFighterSlots = 12 };

SDK_EXTERN_C_END

static_assert(sizeof(Chain) == 104);
static_assert(offsetof(Chain, params) == 20 && offsetof(Chain, name) == 52);
static_assert(offsetof(Chain, currentAction) == 84 && offsetof(Chain, transition) == 96);
static_assert(offsetof(Chain, transitionFrames) == 100);
static_assert(sizeof(ChainJoint) == 192);
static_assert(offsetof(ChainJoint, lastPosition) == 20 && offsetof(ChainJoint, velocity) == 36);
static_assert(offsetof(ChainJoint, restAngles) == 48 && offsetof(ChainJoint, returnWeights) == 84);
static_assert(offsetof(ChainJoint, scale) == 96 && offsetof(ChainJoint, scaledRadius) == 104);
static_assert(offsetof(ChainJoint, bindLocal) == 112 && offsetof(ChainJoint, halfWidth) == 176);
