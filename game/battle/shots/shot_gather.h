// The attacker's shots that touch a defender's body in a frame, gathered into one hit
// record; the shots' own bookkeeping of the touch (hits used, the hit change after a count,
// absorbing, touching once, turning back).
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// 1 when the shot may take part in a contact test: not paused or ended, its set switched on
// and within its time, hits left; against a fighter also without set +40 bit 0x10000.
int32_t ShotIsLive(const ShotObject* shot, int32_t against_fighter);
// Merges every touching shot of the attacker into `record`; the number merged (0: no hit)
// and, in `counted`, how many count toward the combo.
int32_t ShotGatherHits(FighterObject* attacker, ShotListNode* list, FighterObject* defender, ShotObject* record,
                       int32_t* counted);
// 1 when the counted hits reached the shot's change count.
int32_t ShotHitCountReached(const ShotObject* shot);
// The replacement words its change flags name, into the set.
void ShotApplyHitChange(ShotObject* shot);
// A beam cut at the point: its length ends short of it by its first capsule's radius and
// `margin`, and it is placed again.
void ShotCutBeam(ShotObject* shot, const SdkVec3* point, float margin);
// A returning shot that made its contacts turns back at its next update.
void ShotCountTurnBack(ShotObject* shot);

SDK_EXTERN_C_END
