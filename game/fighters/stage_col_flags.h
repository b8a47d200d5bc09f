// The stage commands' edits of triangle flags, on a mesh or on every part mesh of an object.
#pragma once

#include <stdint.h>

#include "fighters/col_format.h"
#include "fighters/stage_collision.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Every triangle having a bit of mask: flags = (flags | set) & ~clear.
void StgColMeshSetFlags(ColMesh* mesh, uint32_t mask, uint32_t set, uint32_t clear);
// Triangle `index`, or every triangle when index < 0 (an index past the mesh does nothing).
void StgColMeshSetTriFlags(ColMesh* mesh, int32_t index, uint32_t set, uint32_t clear);
// On every part mesh of a mesh object (volume objects are left alone).
void StgColObjSetFlags(uint32_t mask, uint32_t set, uint32_t clear, StageCollisionObject* object);
void StgColObjSetAllFlags(uint32_t set, uint32_t clear, StageCollisionObject* object);
// Only on the parts named `name`.
void StgColObjSetFlagsByName(const char* name, uint32_t set, uint32_t clear, StageCollisionObject* object);

SDK_EXTERN_C_END
