// The rules shared by the shots' clashes: which two shots may meet, what a clash costs a
// shot's hit budget, how a shot is spent or ended, and the hit effects a clash shows.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

// 1 unless one shot's ignore masks (+24 0x4, 0x8, 0x20) name the other's class.
int32_t ShotsMayClash(const ShotObject* a, const ShotObject* b);
// The cost of a clash to shot `s` (its set) against the other set; `other` may be null.
float ShotClashCost(const ShotObject* s, const HitVolumeSet* set, const ShotObject* other, const HitVolumeSet* other_set);
// The cost, also added to the shot's hits used.
float ShotAddClashCost(ShotObject* s, const HitVolumeSet* set, const ShotObject* other, const HitVolumeSet* other_set);
// The clash winner of two shots' sets, passed through unchanged.
int32_t ShotClashHook(ShotObject* a, ShotObject* b, int32_t winner);
// 1 when the shot's hits used reached a limit that is not negative.
int32_t ShotIsSpent(const ShotObject* s);
// The event code written and the shot ended.
void ShotEndWith(ShotObject* s, uint32_t event);
// One hit more, kept one below a positive limit.
void ShotUseOneHit(ShotObject* s);
// When the set may hit the target (type 0 a fighter, 1 a shot), it marks the target and
// spawns its effect of the slot (0 a fighter's hit, 3 a shot's clash) for `owner`.
void ShotSetStrikes(HitVolumeSet* set, FighterObject* owner, FighterObject* other, const void* target, int32_t type,
                    int32_t slot, const SdkVec3* point, const SdkVec3* direction, const ShotObject* shot);
// Each shot's set strikes the other (nothing when either has +24 bit 0x8000).
void ShotPairHitEffects(ShotObject* t, ShotObject* u, FighterObject* t_owner, FighterObject* u_owner);
// The shot's set strikes the defender, then the defender's set the shot at the point.
void ShotGuardHitEffects(ShotObject* s, FighterObject* attacker, FighterObject* defender, const SdkVec3* point,
                         const SdkVec3* direction);

SDK_EXTERN_C_END
