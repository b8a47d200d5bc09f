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
// measured once and again after the shot moves; outside a pass it is measured for every
// question.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kShotBoundCapsule = 0x1, kShotBoundUnbounded = 0x2 };

struct ShotBound {
  SdkVec3 lo, hi;              // the volumes' centres and segment ends
  SdkVec3 reach_lo, reach_hi;  // grown by the reach of its volumes' tests, when closed
  float radius;                // the largest radius
  uint32_t flags;              // kShotBoundCapsule, kShotBoundUnbounded (a box, or not finite)
  uint32_t pass;               // the pass it was measured in (0: not measured)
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
// The box grown by its reach, once its volumes are in.
void ShotBoundClose(ShotBound* b);
// 1 when the two shots' volumes cannot touch; when the shot's cannot touch those in the box.
int32_t ShotsApart(ShotObject* a, ShotObject* b);
int32_t ShotApartFrom(ShotObject* s, const ShotBound* b);
// The shot's box when it is measured in this pass and the shot is fresh or need not be, else
// null: a pair of known boxes apart may be passed over untested.
const ShotBound* ShotKnownBound(const ShotObject* s, int32_t fresh);
// The shot moved within the pass: its box is measured again.
void ShotBoundStale(const ShotObject* s);

SDK_EXTERN_C_END

// 1 when no volume of one closed box can touch a volume of the other; inline, as the scans ask
// it for every pair.
inline int32_t ShotBoundsApart(const ShotBound* a, const ShotBound* b) {
  if (((a->flags | b->flags) & kShotBoundUnbounded) != 0) return 0;
  const float *alo = &a->reach_lo.x, *ahi = &a->reach_hi.x, *blo = &b->reach_lo.x, *bhi = &b->reach_hi.x;
  for (int i = 0; i < 3; ++i) {
    if (alo[i] > bhi[i] || blo[i] > ahi[i]) return 1;
  }
  return 0;
}
