// The two-fighter event driver: run once a battle frame, it starts the pending event of a
// marked fighter, steps the running one when the action layer has written a new step, runs
// the clash, and takes the event a peer console started. The cameras it moves are here too.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct AdhocEventRecord;

void BtlEventFrame(void);
// A peer's event start {kind, slot of A, slot of B} becomes this console's pending event; a
// record naming a slot outside 0-11 or an empty one is dropped (0), else 1.
int32_t BtlTakePeerEvent(const struct AdhocEventRecord* record);

// Each answers 1.
int32_t BtlEventStartKind9(void);
int32_t BtlEventStartPaired(void);
int32_t BtlEventStepKind9(void);
int32_t BtlEventStepPaired(void);
// The running event ends: kind 0 and no fighters; `clear_stops` also zeroes the others' saved stops.
void BtlEventEnd(int32_t clear_stops);
// One tick of the clash (kind 7): the input balance, the swing camera, and after 125 ticks the
// winner's and loser's actions with the gauge that passes between them.
void BtlClashStep(void);

// 1 when done; 0 without a current camera or an event fighter, or for a pair with a character
// whose events leave the camera alone.
int32_t BtlEventCamFront(void);
int32_t BtlEventCamSwing(void);
int32_t BtlEventCamSide(void);

SDK_EXTERN_C_END
