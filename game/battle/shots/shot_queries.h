// Questions about a fighter's shots and the operations that end shots by tag or cancel them.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The next shot of the kind in the fighter's list: from its first shot, or after the last
// match when `more` is non-zero; null at the list's end.
ShotObject* ShotFindByKind(FighterObject* fighter, int32_t kind, int32_t more);
// The fighter's shots whose effect number, tag, or kind 0 with that owner match.
int32_t ShotCountByValue(FighterObject* fighter, int32_t value);
int32_t ShotCountByTag(FighterObject* fighter, int32_t tag);
int32_t ShotCountOwnKind0(FighterObject* fighter, int32_t value);
// The fighter's live shots (not ended) that it owns.
int32_t ShotCountLive(FighterObject* fighter);
// The first shot of the fighter's list with the id (+44), null when none has it.
ShotObject* ShotFindById(FighterObject* fighter, int32_t id);
// The fighter's first shot with the id ends on its next count (`ShotExpireSoon`); none: nothing.
void ShotEndById(FighterObject* fighter, int32_t id);
// The first live shot of the tag ends on the next frame.
void ShotExpireByTag(FighterObject* fighter, int32_t tag);
// Every other fighter's live, cancellable shot is asked to end.
void ShotCancelOthers(FighterObject* fighter);
// 1 when the fighter has no shots.
int32_t ChrHasNoShots(const FighterObject* fighter);

SDK_EXTERN_C_END
