// The extra-joint driver: once a frame, for each fighter in play, the listed joints' animated
// poses go into a scratch array, the character's parameter handler derives the extra joints
// from them, and the joints it changed are written back and held. Distant fighters are
// driven every other frame or not at all.
#pragma once
#include <stdint.h>

#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "secondary_motion/chain_geometry.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum JointDriverState : int32_t { kDriverStarting = 0, kDriverRunning = 1, kDriverEnded = -1 };
enum JointDriverModelFlags : uint32_t { kDriverDisabled = 0x2000000, kDriverRestedFar = 0x4000000 };
enum { kDriverSlots = 12, kDriverCharacters = 92, kDriverCostumes = 4 };

// A parameter handler: derives extra joints from the scratch (256 poses by joint number).
typedef void (*ChainParamHandler)(JointPose* scratch);

struct ChainParamEntry {
  uint32_t jointMask;  // descriptive only
  ChainParamHandler handler;
  ChainParamHandler alternative;  // null: the handler
};

// Filled by the characters' rules; objects of their own that test programs replace.
extern const ChainParamEntry ChainParamTable[kDriverCharacters][kDriverCostumes];
// Joint numbers ended by -1; null: no extra joints.
extern const int32_t* const ChainJointListTable[kDriverCharacters][kDriverCostumes];

struct JointDriverSlot {
  uint8_t useAlternative;
  int32_t frames;
  int32_t lastAction;
  int32_t previousAction;
  int32_t motionKind;
};

extern int32_t JointDriverStateWord;
extern JointDriverSlot JointDriverSlots[kDriverSlots];
extern JointPose JointDriverScratch[256];

void JointDriverInit(void);
void JointDriverStep(void);
void JointDriverTerm(void);
// which 0: the near distance, else the far one.
void JointDriverSetRange(ModelInstance* model, int32_t which, float distance);
void JointDriverDisable(ModelInstance* model);
void JointDriverEnable(ModelInstance* model);
void JointDriverNodeAnimate(FighterObject* fighter, int32_t node);
void JointDriverNodeHold(FighterObject* fighter, int32_t node);
// 0: run, 1: far (rest once, no run), 2: nothing this frame.
int32_t JointDriverLevel(FighterObject* fighter, ModelInstance* model);

SDK_EXTERN_C_END
