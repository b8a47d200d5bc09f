// A fighter's strength, toughness and speed factors, and its motion speed: the rate against
// normal play and the speed factors applied to it.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum ChrFactorKind {
  kFactorAttack = 0,
  kFactorAttackPlain = 1,  // without the mode-3 rule's adjustments
  kFactorDefense = 2,
  kFactorSpeed = 3,
  kFactorSecondSpeed = 4
};

// The parameter set's factor plus the fighter's bonus, under the mode-3 rule in force; 1.0 in
// game mode 1, for other kinds and for a fighter without a parameter set.
float ChrCharFactor(const FighterObject* fighter, int32_t kind);
// The current motion's time step (record +92, float +12) over 1/60; 1.0 without a record.
float BtlMotionRate(const FighterObject* fighter);
// Multiplies the motion's time step by the fighter's speed factors.
void BtlApplyMotionSpeed(FighterObject* fighter);
// The motion's time step back to 1/60 (when the fighter has a motion record), the speed
// factors applied to it again and +1648 the new motion rate.
void ChrRestartMotionSpeed(FighterObject* fighter);
// The movement actions' speed factor of x, within 0.2..5; x for other actions and for null.
float BtlMoveSpeedFactor(const FighterObject* fighter, float x);
// x adjusted for the jump actions 9 and 18 (flags 0x4 and 0x8 add the penalty factors).
float BtlJumpFactor(const FighterObject* fighter, uint32_t flags, float x);

SDK_EXTERN_C_END
