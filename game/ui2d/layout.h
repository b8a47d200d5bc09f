// Script layouts: a block of keyframed 2D parts a script task owns through its bindings.
// Until parts can be made live, the per-frame walk finds none.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct SeqContext;

// The per-frame walk of the layout's live parts.
void LytUpdateParts(void* layout, SeqContext* context, uint32_t paused, uint32_t step,
                    uint32_t hit_stop, uint32_t flags);
// Frees a layout block (a main-heap block) when not null.
void LytFreeBlock(void* block);

SDK_EXTERN_C_END
