// The shots' part of a battle frame before any contact: each shot disarmed, its frame's event
// and clash bits cleared, a returning shot's arrival seen, its timers and set ticked, and
// armed again when it may take part; with the rules that hold a shot still.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// 1 when the shot counts a pause and has not ended.
int32_t ShotIsPaused(const ShotObject* shot);
// The frame's event code (the state word's low 9 bits).
void ShotSetEvent(ShotObject* shot, uint32_t code);
// 1 when the shot must not advance this frame (the owner is the task's).
int32_t ShotIsHeld(const ShotTaskWork* task, const ShotObject* shot);
void ShotFramePrepare(FighterObject* fighter, ShotObject* shot);
// Clears the fighter's clash bits of the frame and prepares each of its shots in list order.
void ChrShotsFramePrepare(FighterObject* fighter);

SDK_EXTERN_C_END
