// The body push: once a frame, fighters of different team lists whose body spheres overlap
// are pushed apart along the line between them.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

void ChrBodyPushPass(void);
// Outside a paired event every fighter; during one only its two fighters (and, in kind 8, the
// first one's partner), companions counting as their owners. False for null.
int32_t ChrInEventPair(const FighterObject* fighter);
void ChrClearPushedFlag(FighterObject* fighter);

SDK_EXTERN_C_END
