// The one hit record of all shots of an attacker that touch a defender in a frame: the first
// shot copied whole, each later one merged in, and the sums made means at the end.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Merges the shot into the record that already holds `merged` shots (0: the copy).
void ShotMergeHit(ShotObject* record, const ShotObject* shot, int32_t merged);
// After the last of `merged` shots: the sums divided by the count, the second trajectory and
// the reaction copy taken.
void ShotMergeFinish(ShotObject* record, int32_t merged);

SDK_EXTERN_C_END
