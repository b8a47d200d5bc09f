// The character queries of the battle set-up: the base character of a form, whether two ids
// are one person, the recorded forms and flags, whether a character may be chosen, and its
// default loadout.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The base of a form: 0 stays 0; a few forms have a fixed base; otherwise the first
// recorded form when there is one, else the id.
int32_t GdBaseCharId(int32_t id);
// 1 when a = b; with `loose` also when b is one of a's two recorded forms or both are forms
// of one of the persons with several forms.
int32_t GdCharSame(int32_t a, int32_t b, int32_t loose);
// The second recorded form, and the character record's second word (the variant count in
// its low byte).
int32_t GdCharAltId(int32_t id);
int32_t GdCharFlags(int32_t id);
// 1 when id is 1-91, the character lacks property flag 0x200 and is unlocked.
int32_t GdCharSelectable(int32_t id);
// The first recorded form, or the id itself when there is none.
int32_t GdCharFirstForm(int32_t id);
// The character's default loadout (set id); 0 outside 0-91.
int32_t GdCharLoadout(int32_t id);

SDK_EXTERN_C_END
