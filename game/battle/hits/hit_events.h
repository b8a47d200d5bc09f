// The starts a landed hit may make: counter-hit notices and points, two-fighter events, tag
// events and special reactions.
#pragma once

#include "battle/hits/hit_context.h"

SDK_EXTERN_C_BEGIN

// The counter notices, the paired event start, the event step marker, the tag event and the
// special reaction of a landed hit, in that order. 0 when a four-player lock (or a guest
// console in wireless play) refuses the paired event: the resolution ends there.
int32_t BtlHitEvents(HitContext* hit);
// 1 when the tag event (pending kind 9) of `first` on `second` starts.
int32_t BtlStartTagEvent(FighterObject* first, const HitVolumeSet* attack, FighterObject* second, int32_t unused);
// Action 394 (a partner's finish) or 396 (in boost mode) for the defender, or -1.
int32_t BtlPickSpecialReaction(FighterObject* attacker, FighterObject* defender, const HitVolumeSet* attack,
                               int32_t unused);

// In wireless play with several consoles: the event start {kind, first slot, second slot} to the
// peers (kind 5), so that a guest console starts the same event.
void BtlSendEventStart(int32_t kind, const FighterObject* first, const FighterObject* second);

SDK_EXTERN_C_END
