// The facing geometry the behaviour scripts ask about: where the opponent stands relative to
// the fighter's model, which side of it, and points and dots between the two.
#pragma once

#include <stdint.h>

#include "script/seq_records.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The angle (16-bit) from A to B's model root less B's model yaw; B the CPU fighter when
// `flag` is set, else its opponent. 0 without both models.
int32_t CpuRelativeYaw(FighterObject* fighter, int32_t flag);
int32_t CpuRelativeYawCompare(FighterObject* fighter, int32_t degrees, int32_t flag);
// -1, 0 or 1; 0 straight ahead or behind.
int32_t CpuSideSign(FighterObject* fighter, int32_t flag);
int32_t CpuRootSide(FighterObject* fighter, int32_t flag);
// 1 when the direction from Q to P lies within b degrees of Q's facing turned by a; a point
// on Q counts as 0 degrees.
int32_t CpuAngleWithin(FighterObject* fighter, int32_t a, int32_t b, int32_t flag);
// Register 21 = 1 and 19 = the dot of both models' node-0 z axes / of the direction from
// the fighter to the other with its own node-0 z axis; register 21 = 0 for a null fighter.
float CpuDotFacing(FighterObject* fighter, const FighterObject* other, SeqThread* thread);
float CpuDotToward(FighterObject* fighter, const FighterObject* other, SeqThread* thread);
// out = a's position moved `distance` toward b (a's position when both stand at one point).
int32_t CpuPointToward(const FighterObject* a, const FighterObject* b, float distance, SdkVec3* out);
// Own height less the opponent's (registers 19 and 21 with the comparison with x).
float CpuHeightDiff(FighterObject* fighter);
int32_t CpuCompareRange(float a, float b);
int32_t CpuHeightDiffCompare(FighterObject* fighter, float x, SeqThread* thread);
int32_t CpuStageAhead(FighterObject* fighter, float distance, int32_t angle);

SDK_EXTERN_C_END
