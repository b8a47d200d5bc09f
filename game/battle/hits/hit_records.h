// What both fighters keep after a resolved hit: the links and last attacks, the result flags,
// the reaction word, guard recovery, the hit effects and the attachments' on-hit effects.
#pragma once

#include "battle/hits/hit_context.h"

SDK_EXTERN_C_BEGIN

// `built_word` is the reaction word as the resolver first built it (its thrown bit returns).
void BtlHitRecords(HitContext* hit, uint32_t built_word);
// A timed state an attacker's materials inflict on the hit (drawn once among the candidates),
// 0 for none, -1 without a main attacker or for a companion defender.
int32_t BtlApplyOnHitStatus(FighterObject* attacker, FighterObject* defender, const void* shot, int32_t unused);
// Copies the three reaction kinds and the trajectory words +188..+204; 0 for a null set.
int32_t HitSetCopyReaction(HitVolumeSet* to, const HitVolumeSet* from);

SDK_EXTERN_C_END
