// Look-at controllers: script-made records that bind two model nodes of a fighter to a set
// of look-at settings. Nothing steps them; creating one takes its two nodes over (they keep
// their last pose), freeing its nodes hands them back to the animation.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "core/base/node_pool.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_node.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum LookAtFlags : uint32_t { kLookAtStart = 0x1, kLookAtStop = 0x2, kLookAtTwist = 0x4 };
enum { kLookAtSlots = 4, kLookAtDestroying = 240 };

// The settings policy a controller's slot chooses.
struct LookAtPolicy {
  int32_t slot;
};

struct LookAtPart {
  int32_t node;
  uint8_t axis;  // 0 = X, 1 = Y, 2 = Z
  uint8_t pad_5[3];
  GmoBone* bone;
  float matrices[7][16];  // working matrices
  uint32_t word_460;
  ModelNode* state;
  float work[19];
};
static_assert(sizeof(LookAtPart) == 544);

struct LookAtCtl {
  uint32_t flags;
  int32_t kind;
  int32_t state;
  const LookAtPolicy* policy;
  FighterObject* fighter;
  FighterObject* tracked;
  int32_t lookNode;
  int32_t frames;
  int32_t lostFrames;
  int32_t switchFrames;
  float weight;
  float step;
  LookAtPart partA;
  LookAtPart partB;
  float gain;
  SdkVec3 targetPoint;
  SdkVec3 lowerLimits;
  SdkVec3 upperLimits;
  SdkVec3 offsets;
  SdkVec3 twistAxis;
  float twistAngle;
  uint8_t reserved_1204[12];
};
static_assert(sizeof(LookAtCtl) == 1216);
static_assert(offsetof(LookAtCtl, flags) == 0 && offsetof(LookAtCtl, tracked) == 20);
static_assert(offsetof(LookAtCtl, frames) == 28 && offsetof(LookAtCtl, weight) == 40);
static_assert(offsetof(LookAtCtl, step) == 44 && offsetof(LookAtCtl, partA.axis) == 52);
static_assert(offsetof(LookAtCtl, partA.state) == 512 && offsetof(LookAtCtl, partB.axis) == 596);
static_assert(offsetof(LookAtCtl, partB.state) == 1056 && offsetof(LookAtCtl, gain) == 1136);
static_assert(offsetof(LookAtCtl, lowerLimits) == 1152 && offsetof(LookAtCtl, upperLimits) == 1164);
static_assert(offsetof(LookAtCtl, offsets) == 1176 && offsetof(LookAtCtl, twistAxis) == 1188);
static_assert(offsetof(LookAtCtl, twistAngle) == 1200);

extern Node* LookAtCtlList;

// Null for a null fighter, k outside 0-3 or no memory or node. A fighter without model gets
// a zeroed controller in its slot k.
LookAtCtl* LookAtCtlCreate(FighterObject* fighter, int32_t k, int32_t axis, int32_t nodeA, int32_t nodeB,
                           int32_t lookNode, int32_t frames, float gain);
// The rotation-order byte of both nodes of the controller in the fighter's slot k.
void LookAtCtlSetOrder(FighterObject* fighter, int32_t k, int32_t order);
// Hands both nodes back to the animation (not for character 72).
void LookAtCtlFreeNodes(LookAtCtl* controller);
// A destroyed controller's last word on its nodes: an idle fighter's nodes are taken over.
void LookAtCtlRelease(LookAtCtl* controller);
void LookAtCtlDestroy(LookAtCtl* controller);
void LookAtCtlReleaseAll(void);
// Frees every listed controller and its list without releasing one or touching a fighter.
void LookAtCtlClearAll(void);
// The fighter's slot k forgets its controller, which stays listed; 0 for a null fighter or
// k outside 0-3.
int32_t LookAtCtlForget(FighterObject* fighter, int32_t k);

SDK_EXTERN_C_END
