/*
 * Sets and clears flag bits on the triangles of a collision object's meshes, for the whole object,
 * by part name or for a single mesh. The object-level calls go through each_mesh, which picks the
 * parts and hands their meshes to the mesh-level calls.
 */
#include "fighters/stage_col_flags.h"

#include "sdk/string.h"

namespace {

bool has_mesh(const ColPart& part) {
  return part.mesh != nullptr && reinterpret_cast<uintptr_t>(part.mesh) != 0xFFFFFFFFu;
}

// Calls fn on the mesh of every part of a mesh object that `name` (null: any) names.
template <typename Fn>
void each_mesh(StageCollisionObject* object, const char* name, Fn fn) {
  // Sphere and box objects are passed over, as are objects without an image.
  if (object == nullptr || object->image == nullptr || (object->flags & (kStgColSpheres | kStgColBoxes)) != 0) return;
  const ColHeader& image = *object->image;
  for (int32_t p = 0; p < image.parts; ++p) {
    ColPart& part = image.part_table[p];
    if (!has_mesh(part)) continue;
    // Bounded by the field, so a name that fills it without a terminator still compares correctly.
    if (name != nullptr && strncmp(part.name, name, sizeof part.name) != 0) continue;
    fn(part.mesh);
  }
}

}  // namespace

extern "C" {

void StgColMeshSetFlags(ColMesh* mesh, uint32_t mask, uint32_t set, uint32_t clear) {
  for (int32_t t = 0; t < mesh->triangles; ++t) {
    uint32_t& flags = mesh->triangle_array[t].flags;
    // One common bit with the mask is enough. Clearing comes last, so a bit in both `set` and
    // `clear` ends up clear.
    if ((flags & mask) != 0) flags = (flags | set) & ~clear;
  }
}

void StgColMeshSetTriFlags(ColMesh* mesh, int32_t index, uint32_t set, uint32_t clear) {
  for (int32_t t = 0; t < mesh->triangles; ++t) {
    // A negative index takes every triangle; one past the last changes nothing.
    if (index >= 0 && t != index) continue;
    uint32_t& flags = mesh->triangle_array[t].flags;
    flags = (flags | set) & ~clear;
  }
}

void StgColObjSetFlags(uint32_t mask, uint32_t set, uint32_t clear, StageCollisionObject* object) {
  each_mesh(object, nullptr, [&](ColMesh* mesh) { StgColMeshSetFlags(mesh, mask, set, clear); });
}

void StgColObjSetAllFlags(uint32_t set, uint32_t clear, StageCollisionObject* object) {
  each_mesh(object, nullptr, [&](ColMesh* mesh) { StgColMeshSetTriFlags(mesh, -1, set, clear); });
}

void StgColObjSetFlagsByName(const char* name, uint32_t set, uint32_t clear, StageCollisionObject* object) {
  each_mesh(object, name, [&](ColMesh* mesh) { StgColMeshSetTriFlags(mesh, -1, set, clear); });
}

}  // extern "C"
