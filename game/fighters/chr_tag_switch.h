// The tag switch of a side that fights as a tag team: the fielded fighter leaves and its
// partner comes in once the side meter is full, or the partner jumps in for an assist.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

enum {
  kActionWaiting = 19,
  kActionLeaveStance = 20,
  kActionAssist = 288,
  kActionLeaveField = 384,
  kActionEnterField = 385,
  kActionFieldedWaiting = 393,
};

// -1 unless the fighter's side fights as a tag team; then the step out, else the step in.
int32_t ChrSelectTagMove(FighterObject* fighter);
int32_t ChrTagOutStep(FighterObject* fighter);
int32_t ChrTagInStep(FighterObject* fighter);
int32_t BtlTagSwitchAllowed(const FighterObject* fighter);
int32_t ChrInSwitchAction(const FighterObject* fighter);

SDK_EXTERN_C_END
