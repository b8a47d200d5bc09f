// The analysis of a linked ".col" image: triangle normals and facing, coplanar wall pairs
// merged into quads, surface kinds from the corner colours, and the object's class.
#pragma once

#include <stdint.h>

#include "fighters/col_format.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Facing and surface flags of every triangle; the class bits (0x10, 0x20 or 0x40) of the whole.
uint32_t StgColAnalyse(ColHeader* image);
// The class bits of a built image: 0x20 walls only, 0x10 up-facing only, else 0x40.
uint32_t StgColClassify(const ColHeader* image);
// The level 0-10 of a colour channel: steps of 0.1 until trunc(255 step + 0.5) reaches it.
int32_t StgColLevel(uint32_t value);
uint32_t StgColRedFlags(int32_t level);
uint32_t StgColGreenFlags(int32_t level);
uint32_t StgColBlueFlags(int32_t level);
// 1 merged into j, 0 not, below 0 a degenerate pair.
int32_t StgColQuadMerge(ColTriangle* i, ColTriangle* j, const ColMesh* mesh);

SDK_EXTERN_C_END
