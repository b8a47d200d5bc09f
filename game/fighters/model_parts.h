// The parts of a fighter's body model shown and hidden one by one, and the presets that pick
// within a class which part code shows: a common rule, then the character's own layer.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The preset classes of the parts' flags: the second (0x40), the main (0x80) and the sub-parts.
enum : uint32_t { kPresetSecondClass = 0x40, kPresetMainClass = 0x80, kPresetSubParts = 0x800 };

// The first part of the mask with that code decides: 1 shown, 0 hidden or none.
int32_t ModelPartIsShown(const FighterObject* fighter, int32_t code, uint32_t mask);
// Mode 1: the parts of the mask with that code shown (show 1) or hidden; other modes: every
// part of the mask hidden but those with that code when show is 1.
void ModelPartShow(FighterObject* fighter, int32_t code, int32_t show, uint32_t mask, int32_t mode);
// The preset of mode m for the second class (0x40) when `second` is set, else the main one.
void ModelPartApplyPreset(FighterObject* fighter, int32_t mode, uint32_t ignored, int32_t second);
void ModelPartPresetReset(FighterObject* fighter);
void ModelPartPresetA(FighterObject* fighter, int32_t mode);
void ModelPartPresetB(FighterObject* fighter, int32_t mode);
int32_t ChrPartFlag(const FighterObject* fighter);
int32_t ChrPartReady(const FighterObject* fighter);

SDK_EXTERN_C_END
