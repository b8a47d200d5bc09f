// The attachment name files' lookups: a set's or a material's name in one of its text fields.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/battle_state.h"

SDK_EXTERN_C_BEGIN

// Field 0 (the name) or 7-12 of set `id` (0-309 in the file, sets up to 478 asked for) or of
// material `id` (0-448) into the list, up to 0xFFFF or 12 codes; other ids or fields, or a
// missing file, leave the list as the caller prepared it.
void AttachGetItemName(IdList* list, int32_t id, int32_t field);
void AttachGetMatName(IdList* list, int32_t id, int32_t field);

SDK_EXTERN_C_END
