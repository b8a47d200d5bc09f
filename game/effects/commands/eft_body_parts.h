// The body parts of the fixed humanoid skeleton that effects place themselves by: nine node
// lists (ended by -1) with a weight per node; a list's first node is the part's reference node.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kBodyParts = 9, kBodyPartNodes = 5 };

// The part (0-8) whose reference node's world matrix lies nearest the point; a tie keeps the
// lower part. -1 when no reference node exists (or for a null fighter).
int32_t EftNearestBodyPart(FighterObject* fighter, const SdkVec3* point);
// 1 when the list ends at `index` (its node is -1, or part or index is outside the table),
// else 0; the node and its weight through the out addresses that are not null.
int32_t EftBodyPartNode(int32_t part, int32_t index, int32_t* node, int32_t* weight);

SDK_EXTERN_C_END
