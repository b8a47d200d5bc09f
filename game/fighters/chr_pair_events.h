// The fighters' side of the two-fighter events: the rush events (kinds 1, 2 and 8) and the team
// attack (kind 9) step by step, the press log, the attack families and the screen darkening.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

int32_t ChrSelectEventStep(FighterObject* fighter);
int32_t ChrSelectKind9Step(FighterObject* fighter);
// Starts the pending event; 1.
int32_t ChrStartPairEvent(void);
void ChrEventRecordPress(FighterObject* fighter);
int32_t ChrRushFinisherReady(const FighterObject* fighter);
void ChrRushCountFamily(FighterObject* fighter);
void ChrRushResetFamilies(FighterObject* fighter);
void ChrStopAllSpeeds(FighterObject* fighter);
void ChrEventDarken(FighterObject* fighter, int32_t start);
void ChrEventRestore(FighterObject* fighter);
void ChrEventDarkenStep(FighterObject* fighter);

// The event cameras.
void ChrEventCamIntro(FighterObject* fighter);
void ChrEventCamFollow(FighterObject* fighter);
void ChrEventCamFront(FighterObject* fighter);
// The rush framing; 1 when it set the camera (there is one and neither event fighter keeps
// the plain camera), else 0.
int32_t ChrEventCamRush(FighterObject* fighter);
// The rush framing asked for by a fighter's script: only while an event runs; 1 when set.
int32_t BtlClashFace(FighterObject* fighter);
void ChrEventCamFinish(FighterObject* fighter);
void ChrEventCamKeyframes(FighterObject* fighter, int32_t frame);

// One frame of a step that waits for the fighter's action to end: 1 once it is 0 or the step
// timer, counted down here, runs out.
int32_t ChrEventWaitOver(FighterObject* fighter);
// The first fighter's partner and the second fighter face each other; the fighter posts a switch
// and leaves the field.
void ChrEventLeaveField(FighterObject* fighter);
// Every slot's object loses the +564 and +544 bits.
void ChrEventClearRoles(uint32_t bits564, uint32_t bits544);
// The fighters of the running event (null when a slot holds none).
FighterObject* ChrEventFirst(void);
FighterObject* ChrEventSecond(void);

SDK_EXTERN_C_END
