// Starting the effect that draws a shot: the request words the effect reads (where to write
// notifications, the matrices, points and length it follows, where its model goes) and the
// owner's effect signal.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Types 0-3 publish their words and signal; any other type does neither. Always 1.
int32_t ShotStartEffect(FighterObject* owner, ShotObject* shot, ShotTaskWork* task, int32_t type, int32_t number);

SDK_EXTERN_C_END
