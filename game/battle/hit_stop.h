// Hit-stop: the short halt of the fighters a hit involves. The hit resolver queues it into
// the victims' pending words (by the imposing fighter's slot); each control pass pulls the
// first pending value into the hit-stop counter when nothing blocks it.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum {
  kHitStopSkipOwnTeam = 0x4,  // BtlQueueHitStop flags: not into the source's own team list
  kHitStopSkipSource = 0x2    // not into the source itself
};

// The source imposes `frames`: every object of team list `team` (all four for a negative team)
// gets it as its pending word of the source's slot, and the flags.
void BtlQueueHitStop(FighterObject* source, int32_t team, int32_t frames, uint32_t flags);
// Hit-stop, imposed hit-stop, its flags and the pending words cleared for the list or lists.
void BtlClearHitStop(int32_t team);
// The stop counter and its pending value cleared for the list or lists.
void BtlClearStopCounters(int32_t team);
// For a fighter out of hit-stop: the first pending word in slot order becomes its hit-stop
// (and its companions'), unless an object imposing hit-stop waits on a hold.
void ChrHitStopPull(FighterObject* fighter);

SDK_EXTERN_C_END
