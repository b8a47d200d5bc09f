// A fighter's eight prop records as scripts drive them: models added, shown and hidden, joints
// paired with the fighter's joints, offsets set and cleared. A record number outside 0-7
// (but -1 where it means every record) does nothing.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

enum PropOffsetKind { kPropOffsetPosition = 0, kPropOffsetScale = 1, kPropOffsetThird = 2 };

void ChrPropAddModel(FighterObject* fighter, uint32_t model);
void ChrPropShow(FighterObject* fighter, int32_t n);
void ChrPropHide(FighterObject* fighter, int32_t n);
void ChrSetPropJoint(FighterObject* fighter, int32_t n, int32_t value);
// From the record's current value to `vector`.
void ChrSetPropOffset(FighterObject* fighter, int32_t n, int32_t kind, const SdkVec3* vector, int32_t v1, int32_t v2);
void ChrPropOffsetWrite(FighterObject* fighter, int32_t n, int32_t kind, const SdkVec3* start, const SdkVec3* end,
                        int32_t v1, int32_t v2);
// For every record with a model: its three offsets cleared and its scale (1, 1, 1); the
// first also clears the record's offset flag.
void ChrPropsClearOffsets(FighterObject* fighter);
void ChrPropsResetOffsets(FighterObject* fighter);
// Every record's flags 0, its prop joints -1 and their fighter joints 15; then the offsets.
void ChrPropsReset(FighterObject* fighter);
// Each shown record's prop joint 0 follows the fighter joint paired with it, moved by the
// position offset (when 0.001 long or more) and scaled by the scale record.
void ChrPropsFollowBones(FighterObject* fighter);
// Pairs prop joint p with fighter joint j (a free slot when p has none); j < 0 releases p and
// answers its node state (null when p has no slot).
uint8_t* ChrBindPropJoint(FighterObject* fighter, int32_t n, int32_t p, int32_t j);
// The colour of record n's prop model (every record for n < 0), when shown.
void ChrPropsApplyParam(FighterObject* fighter, int32_t n, const uint32_t* colour);

SDK_EXTERN_C_END
