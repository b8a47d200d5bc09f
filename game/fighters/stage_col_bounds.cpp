// The parts' boxes on the ground plane that let the vertical ray pass over whole parts.
#include "core/base/heap.h"
#include "fighters/stage_collision.h"

namespace {

void widen(SdkVec4& box, const SdkVec3& p) {
  if (p.x < box.x) box.x = p.x;
  if (p.z < box.y) box.y = p.z;
  if (p.x > box.z) box.z = p.x;
  if (p.z > box.w) box.w = p.z;
}

// An empty box: no point lies in it.
constexpr SdkVec4 kEmpty = {3.4e38f, 3.4e38f, -3.4e38f, -3.4e38f};

}  // namespace

extern "C" {

void StgColBuildBounds(StageCollisionObject* object) {
  const ColHeader* image = object->image;
  if (image == nullptr || image->parts <= 0) return;
  auto* boxes = static_cast<SdkVec4*>(HeapAlloc(&MainHeap, sizeof(SdkVec4) * static_cast<uint32_t>(image->parts)));
  if (boxes == nullptr) return;
  for (int32_t p = 0; p < image->parts; ++p) {
    boxes[p] = kEmpty;
    const ColMesh* mesh = image->part_table[p].mesh;
    if (mesh == nullptr || reinterpret_cast<uintptr_t>(mesh) == 0xFFFFFFFFu) continue;
    const auto* v = static_cast<const SdkVec3*>(mesh->vertex_list->data);
    for (int32_t t = 0; t < mesh->triangles; ++t) {
      for (int k = 0; k < 3; ++k) widen(boxes[p], v[mesh->triangle_array[t].vertices[k]]);
    }
  }
  object->part_bounds = boxes;
}

void StgColFreeBounds(StageCollisionObject* object) {
  if (object->part_bounds != nullptr) HeapFree(&MainHeap, object->part_bounds);
  object->part_bounds = nullptr;
}

}  // extern "C"
