// A fighter's timed states and boost mode as the HUD and the battle rules ask about them.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kChrAllTimedStates = -1, kChrPlayerTimedStates = -2, kChrBoostSlotKind = 18 };

// The first status slot of that kind, or null (also for a null fighter).
FighterStatusSlot* ChrStatusFind(FighterObject* fighter, int32_t kind);
// The OR over the used slots of flag word A (B) and the mask; 0 for a null fighter.
uint32_t ChrStatusFlagsA(const FighterObject* fighter, uint32_t mask);
uint32_t ChrStatusFlagsB(const FighterObject* fighter, uint32_t mask);
// 1 when the flag word of timed state `entry` (0-4; -1 all five) has a bit of `mask`. Companion
// objects, set-up partners (+528 bits 0x60) and entries outside 0-4 answer 0.
int32_t ChrTestTimedState(const FighterObject* fighter, uint32_t mask, int32_t entry);
// The first free slot (lowest index) with the kind, flag words A and B and the current
// action; null when all six are used.
FighterStatusSlot* ChrStatusAdd(FighterObject* fighter, int32_t kind, uint32_t a, uint32_t b);
// 84 zero bytes, kind -1 and the five multipliers 1.0; nothing for null.
void ChrStatusClear(FighterStatusSlot* slot);
void ChrStatusRemoveKind(FighterObject* fighter, int32_t kind);
// Products over the used slots: damage dealt, damage taken, gauge gain and multiplier D.
float ChrStatusDealtScale(const FighterObject* fighter);
float ChrStatusTakenScale(const FighterObject* fighter);
float ChrStatusScaleC(const FighterObject* fighter);
float ChrStatusScaleD(const FighterObject* fighter);
// The product of the motion speed multipliers; 1.0 while +532 has 0x8000.
float ChrStatusMotionScale(const FighterObject* fighter);
// Sums of value A, and of value B (all, or with all 0 only the values not above 0), leaving
// out the slots with flag 0x800 while anyone is stopped.
float ChrStatusSumA(const FighterObject* fighter);
float ChrStatusSumB(const FighterObject* fighter, int32_t all);
// The draining slot (kind 15) loses rate x n frames, cleared at 0; nothing for n <= 0.
void ChrStatusDrain(FighterObject* fighter, int32_t n);
// The stack slot (kind 7) counts n more, cleared at 12.
void ChrStatusAddStack(FighterObject* fighter, int32_t n);
// Every slot cleared (those with flag 0x200 kept by type 1, 0x400 by type 3), then the base slot.
void ChrStatusReset(FighterObject* fighter, int32_t type);
// The per-frame expiry of the slots by their timers and end conditions.
void ChrStatusExpire(FighterObject* fighter);
// 1 while any fighter is in hit-stop, or a live object of the team lists is stopped or held.
int32_t BtlAnyoneStopped(void);

// The timed states' frames run down; at the end the velocity loses the state's speed factor.
void ChrTickTimedStates(FighterObject* fighter);
// Sets (type 0), extends (1) or removes (2) the mask's states on the target (-4 the applier,
// -3 the other teams, -2 its own team, -1 its player, n >= 0 player n); 1, or 0 for an
// applier without timed states.
int32_t ChrApplyTimedState(FighterObject* applier, int32_t target, uint32_t mask, int32_t frames, int32_t type);
// Entry n (0-4); 0 for another entry and for objects without timed states.
uint32_t ChrGetTimedStateFlags(const FighterObject* fighter, int32_t n);
int32_t ChrGetTimedStateFrames(const FighterObject* fighter, int32_t n);
// -1 all five, -2 entries 0-3, 0-4 one entry; nothing otherwise.
void ChrClearTimedStates(FighterObject* fighter, int32_t which);
// Multiplies (or divides) the velocity by the factor while the round runs.
void ChrScaleVelocity(FighterObject* fighter, int32_t multiply, float factor);

// 1 while the fighter (its owner for a companion) is in boost mode, or while the event block's
// override word holds every fighter in it.
int32_t ChrInBoostMode(const FighterObject* fighter);
// 1 when the fighter (its owner for a companion) holds a boost status slot.
int32_t ChrHasBoostSlot(const FighterObject* fighter);
// The boost timer (+712) moved by n, not below 0; the new timer.
int32_t ChrAddBoostTime(FighterObject* fighter, int32_t n);

SDK_EXTERN_C_END
