// What one attack pass keeps of each shot: its refresh as a beam and a box around its volumes.
//
// Nothing a beam's refresh reads (the anchors, the stored angles, the offset, the length)
// changes during the pass but through a cut, which refreshes the beam itself; so a beam
// refreshed in this pass holds what another refresh would write until a contact moves the
// shot, and it is refreshed once and again only after that.
//
// The box lets the contact scans skip pairs too far apart to touch. It holds the shot's active
// volumes (its slots and its set's list) with its drawn position as it is, at its previous
// position and at its position: the three places the scans test it at. Within a pass it is
// measured once and again after the shot moves or a hit is resolved; outside a pass it is
// measured for every question.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ShotBound {
  SdkVec3 lo, hi;   // the volumes' centres and segment ends
  float radius;     // the largest radius
  float scale;      // the largest coordinate's size, for the rounding margin
  uint32_t flags;   // 0x1 a capsule among them, 0x2 unbounded (a box, or not finite)
  uint32_t pass;    // the pass it was measured in (0: not measured)
};

// The pass's start and end; outside a pass every refresh runs.
void ShotRefreshPassBegin(void);
void ShotRefreshPassEnd(void);
// The shot's task refreshed as a beam (`ShotBeamRefresh`) unless it is fresh in this pass.
void ShotRefreshOnce(ShotObject* s);
// The shot was just refreshed (a cut) or just moved by a contact; its box is measured again.
void ShotRefreshDone(ShotObject* s);
void ShotRefreshStale(ShotObject* s);

void ShotBoundEmpty(ShotBound* b);
// The volume into the box when it is active.
void ShotBoundAdd(ShotBound* b, const void* volume);
// 1 when no volume of one box can touch a volume of the other.
int32_t ShotBoundsApart(const ShotBound* a, const ShotBound* b);
// 1 when the two shots' volumes cannot touch; when the shot's cannot touch those in the box.
int32_t ShotsApart(ShotObject* a, ShotObject* b);
int32_t ShotApartFrom(ShotObject* s, const ShotBound* b);
// The shot's box when it is measured in this pass and the shot is fresh or need not be; else
// null. 1 when that box is known and apart from `b` (null: not known): a pair that may be
// passed over untested.
const ShotBound* ShotKnownBound(const ShotObject* s, int32_t fresh);
int32_t ShotKnownApartFrom(const ShotObject* s, int32_t fresh, const ShotBound* b);
// The shot moved within the pass, or a hit was resolved (every box is measured again).
void ShotBoundStale(const ShotObject* s);
void ShotBoundsStaleAll(void);

SDK_EXTERN_C_END
