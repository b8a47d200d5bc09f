// A fighter's face resources: its animation, pose and mouth resources from the resource
// cache and its own copies of the model's two face images; the face animation's start and the
// blink timer.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Releases what an earlier load holds, then clears the face state, draws the blink period,
// copies the model's eye and mouth images and loads the resources up to the first missing one.
void ChrFaceDataLoad(FighterObject* fighter);
// Releases each table's entries up to its first empty one (clearing them) and the two images;
// the started animation's data and size are cleared with them.
void ChrFaceDataFree(FighterObject* fighter);
// Starts face animation n (nothing for a negative n); its data and size when resource n is
// loaded.
void ChrFaceAnimStart(FighterObject* fighter, int32_t n);
// Once a frame: the blink counter runs and a new period is drawn after each blink.
void ChrBlinkTick(FighterObject* fighter);
int32_t ChrFaceQuery(const FighterObject* fighter);

SDK_EXTERN_C_END
