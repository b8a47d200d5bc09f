// The bone-name table a model instance's creation fills from the model's bone chunks, which
// the part records and the node table are read against.
#pragma once

#include <stdint.h>

#include "render3d/model/model_instance.h"

// Clears the table and copies the names of the first `bone_count` bone chunks of the model
// chunk into it, in bone order.
void MdlLoadBoneNames(const void* model_chunk, int32_t bone_count);
// The bone whose name is `name`, -1 when none.
int32_t MdlBoneByName(const char* name);
// The node table of the bones named in the table (main heap), null when it cannot be made.
int16_t* MdlBuildNodeTable(int32_t bone_count);
