// A fighter's place in the world: the root node of its model, copied into +1280. The speed
// components integrated each frame, the ground contact before and after the motion step,
// and moving a fighter together with the one it holds or is held by.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;
struct ModelInstance;

enum : uint32_t {
  kChrPositionSynced = 0x100,  // +528
  kChrAirborne = 0x4,          // +540
  kChrDescending = 0x8,        // +540
  kChrLandedNow = 0x8,         // +560
  kChrGrabbing = 0x1000000,    // +532
  kChrGrabbed = 0x2000000,     // +532
};

// The GMO update of the instance's model (its bones' poses).
void ModelInstUpdateGmo(struct ModelInstance* instance);
// The model's root node into +1280, the descending bit, +528 bit 0x100. Nothing without a model.
void ChrSyncPositionFromModel(FighterObject* fighter);
// 1.0 while the status slots' motion scale is within 0.001 of 1, else the motion rate.
float ChrTimeRate(const FighterObject* fighter);
// One frame of the speed components into a move of the model.
void ChrApplySpeeds(FighterObject* fighter);
// The ground contact before the motion step (airborne, or put back on the ground) and after
// it (airborne, or landed with a slide from the carried speed).
void ChrProbeGround(FighterObject* fighter);
void ChrTouchGround(FighterObject* fighter);
// Moves the model by the offset and resyncs; unless alone, a grab partner is moved along and
// returned (null when none moved).
FighterObject* ChrMoveWithLink(FighterObject* fighter, const SdkVec3* offset, int32_t alone);
// 0 when either is null.
float ChrDistance(const FighterObject* fighter, const FighterObject* other);
// The cosine between the model's forward axis and the direction to the other; 0 for null.
float ChrFacingDot(const FighterObject* fighter, const FighterObject* other);

SDK_EXTERN_C_END
