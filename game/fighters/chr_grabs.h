// Grabs: whether a grab volume set may take its target, and the link between a grabber and
// its victim made at the control pass after the grab.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;
struct HitVolumeSet;

// 1 when the grab of `attacker` by `set` may take `target`.
int32_t ChrCheckGrab(FighterObject* attacker, FighterObject* target, const HitVolumeSet* set);
// 1 when a rush event (kinds 1, 2) has reached step 5 or a kind-8 event step 29.
int32_t BtlEventReachedStep(void);
// The pending grab of `fighter` (+560 0x20, target +11384) linked, or dropped when the grabber
// may not hold or another object has a grab pending too (then both are dropped).
void ChrUpdateGrabLink(FighterObject* fighter);
void ChrLinkGrab(FighterObject* grabber, FighterObject* victim);

SDK_EXTERN_C_END
