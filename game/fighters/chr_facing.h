// Turning a fighter toward its target a little every frame, the flags of where the target
// stands against its facing, and the centre of the fighters. Angles are 16-bit units.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

enum : uint32_t {
  kTargetBeyond120 = 0x2000,
  kTargetBeyond90 = 0x10000,
  kTargetBeyond75 = 0x20000,
  kLimitedTurn = 0x4000,   // +540
  kTrackTarget = 0x8000,   // +540
  kFacingLocked = 0x4000,  // +556
};

// The centre of the fighters in play (pinned: FIGHTERS_CENTRE).
extern SdkVec3 GameFightersCentre;

void ChrUpdateFacing(FighterObject* fighter);
uint32_t ChrRelativeDirFlags(const FighterObject* fighter, const FighterObject* other);
void ChrUpdateRelativeDir(FighterObject* fighter);
// 1 when turned toward the other (plus the offset).
int32_t ChrFaceToward(FighterObject* fighter, const FighterObject* other, int32_t offset);
void BtlUpdateFightersCentre(void);

SDK_EXTERN_C_END
