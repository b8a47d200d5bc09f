// The operations that write a computer fighter's virtual pad: the buttons word, timed holds
// and waits, held buttons, the script counters, input sequences and the stick.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Buttons = bits / OR bits / AND NOT bits / AND bits; nothing without a state. The raw forms
// of OR and AND NOT are the same operations (a fighter without a state writes nothing).
void CpuPadSet(FighterObject* fighter, uint32_t bits);
void CpuPadOr(FighterObject* fighter, uint32_t bits);
void CpuPadClear(FighterObject* fighter, uint32_t bits);
void CpuPadMask(FighterObject* fighter, uint32_t bits);
void CpuPadOrRaw(FighterObject* fighter, uint32_t bits);
void CpuPadClearRaw(FighterObject* fighter, uint32_t bits);
// Buttons released; held buttons, the wait and the reaction's sub-state cleared.
void CpuPadReset(FighterObject* fighter);

// Presses bits (with the held buttons) for frames + 1 calls; 1 on the call that ends it, when
// the buttons become the held buttons alone. The random form holds a drawn length.
int32_t CpuPadHold(FighterObject* fighter, int16_t frames, uint32_t bits);
int32_t CpuPadHoldRandom(FighterObject* fighter, int16_t frames, uint32_t bits);
void CpuHeldSet(FighterObject* fighter, int32_t frames, uint32_t bits);
void CpuHeldClear(FighterObject* fighter);
// The situation pass's last pad step: held buttons pressed while they last; a hit clears them.
void CpuHeldTick(FighterObject* fighter);

// Counting waits: 0 while counting, 1 when done (and at once without a state).
int32_t CpuWait(FighterObject* fighter, int32_t frames);
int32_t CpuWaitRandom(FighterObject* fighter, int16_t frames);
// Divisor kinds 32, 16, 8 and 4 shorten the drawn length by the level; others keep it.
int32_t CpuWaitByLevel(FighterObject* fighter, int32_t frames, int32_t divisor_kind);
void CpuStepSet(FighterObject* fighter, int32_t value);
void CpuStepAdvance(FighterObject* fighter);
// Counter 0-3: mode 0 sets, 1 adds, 2 subtracts; the new value. Another counter or mode: 0.
int32_t CpuCounterSet(FighterObject* fighter, int32_t counter, int32_t value, int32_t mode);

// Starts a sequence of {buttons, frames} pairs ended by -1; 0 (no sequence) while airborne
// (+540 0x4), for an empty sequence or one whose end lies beyond the package data or 256 pairs.
int32_t CpuSeqStart(FighterObject* fighter, const int32_t* sequence);
const int32_t* CpuSeqGet(FighterObject* fighter);
// One frame of the sequence; held during hit-stop, cleared while being hit.
void CpuSeqStep(FighterObject* fighter);

// The stick at `degrees` (-1 centred) and magnitude; 1.
int32_t CpuStick(FighterObject* fighter, int32_t degrees, int32_t magnitude);
int32_t CpuStickNeutral(FighterObject* fighter);
int32_t CpuStickToward(FighterObject* fighter, const FighterObject* other, int32_t magnitude);
int32_t CpuStickAway(FighterObject* fighter, const FighterObject* other, int32_t magnitude);
int32_t CpuStickToPoint(FighterObject* fighter, const SdkVec3* point, int32_t magnitude);
int32_t CpuStickFromPoint(FighterObject* fighter, const SdkVec3* point, int32_t magnitude);
// Only while the buttons word has bit 31: 1, else 0.
int32_t CpuStickTowardIfEnabled(FighterObject* fighter, const FighterObject* other, int32_t magnitude);
int32_t CpuStickFacing(FighterObject* fighter, int32_t magnitude);
int32_t CpuStickTowardOffset(FighterObject* fighter, const FighterObject* other, int32_t offset, int32_t magnitude);
// Whole degrees of the direction from a to b on the ground plane.
int32_t CpuDegreesBetween(const float* a, const float* b);
// Turns the fighter to the other, which becomes its opponent; 1.
int32_t CpuFaceTarget(FighterObject* fighter, FighterObject* other);
// The first object in slot order of another team becomes opponent and target.
void CpuPickOpponent(FighterObject* fighter);

SDK_EXTERN_C_END
