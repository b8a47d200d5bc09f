// The beams' refreshes within one attack pass. Nothing a refresh reads (the anchors, the
// stored angles, the offset, the length) changes during the pass but through a cut, which
// refreshes the beam itself; so a beam refreshed in this pass holds what another refresh would
// write until a contact moves the shot, and it is refreshed once and again only after that.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The pass's start and end; outside a pass every refresh runs.
void ShotRefreshPassBegin(void);
void ShotRefreshPassEnd(void);
// The shot's task refreshed as a beam (`ShotBeamRefresh`) unless it is fresh in this pass.
void ShotRefreshOnce(ShotObject* s);
// The shot was just refreshed (a cut) or just moved by a contact.
void ShotRefreshDone(ShotObject* s);
void ShotRefreshStale(ShotObject* s);

SDK_EXTERN_C_END
