// The last rules on a hit's damage: the cap that leaves the defender one life point, and the
// scenario rules of game modes 2 and 7, and the damage put into the defender's vitals.
#pragma once

#include "battle/hits/hit_context.h"

SDK_EXTERN_C_BEGIN

// The damage that leaves the defender exactly one life point when it would defeat it; never
// below 0 (pending damage that is already lethal leaves the hit at 0, not a heal).
int32_t BtlCapToOneLife(const FighterObject* defender, int32_t damage);
// The cap unless the hit landed, may defeat (no flags A 0x1040000), the event lets it finish,
// no clash runs and the defender does not lead a team attack.
void BtlNonLethalCap(HitContext* hit);
// The scenario rules of the game mode's table record (BattleState +96) on the damage.
int32_t BtlModeDamageRule(const FighterObject* attacker, const FighterObject* defender, int32_t damage);

// The damage into the defender's pending damage (in wireless play only on the console that
// owns the defender, or on the host for a computer player) and out of its drained status slots.
void BtlApplyDamage(FighterObject* defender, int32_t damage);

SDK_EXTERN_C_END
