// The per-fighter control step (group 70 sub-command 4): boost and status timers, the vitals,
// the colour flash, the action triggers and the opponent rules.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Nothing for a removed fighter or while the game is paused. The boost tick and the action
// selection chain are not run yet.
void ChrControlStep(FighterObject* fighter);

SDK_EXTERN_C_END
