/*
 * Ends the life of the model's records by reference count and holds small helpers that the loaders
 * share. Releasing null does nothing; otherwise the count drops and, at zero, the record lets go
 * of what it holds and is freed. Records that begin with a GmoLink leave their owner's list first,
 * so no list keeps a dead entry. Part and motion chunks carry a second count inside the copy
 * itself, since several records can share one.
 */
#include "render3d/gmo/gmo_objects.h"
#include "render3d/gmo/gmo_slots.h"
#include "sdk/string.h"

namespace {

// Lowers a shared chunk copy's 16-bit count; true when it reached zero.
bool drop_shared(uint8_t* chunk) {
  auto* count = reinterpret_cast<uint16_t*>(chunk);
  // The null test comes before the count is touched, so a part or motion whose copy failed can
  // still be released.
  return chunk != nullptr && --*count == 0;
}

bool drop(int32_t* refs) { return --*refs <= 0; }

}  // namespace

void gmo_identity(float* matrix) {
  // Elements 0, 5, 10 and 15 form the diagonal.
  for (int i = 0; i < 16; ++i) matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

void gmo_unlink(GmoLink* link) {
  if (link->owner != nullptr) {
    // Walking by the address of each `next` pointer removes the head and a later entry in the same
    // way.
    GmoLink** at = &link->owner->owned;
    while (*at != nullptr && *at != link) at = &(*at)->next;
    if (*at == link) *at = link->next;
  }
  // Owned objects are cut loose, not released; with a null owner, their own later unlink does not
  // reach into this record.
  for (GmoLink* owned = link->owned; owned != nullptr;) {
    GmoLink* next = owned->next;
    owned->owner = nullptr;
    owned->next = nullptr;
    owned = next;
  }
  link->owned = nullptr;
  link->owner = nullptr;
  link->next = nullptr;
}

void gmo_release_bone(GmoBone* bone) {
  if (bone == nullptr || !drop(&bone->refs)) return;
  gmo_release_bone(bone->rest);
  gmo_free(kGmoSlotRecords, bone->draw_parts);
  gmo_free(kGmoSlotRecords, bone->morph_weights);
  gmo_free(kGmoSlotRecords, bone->blend_bones);
  gmo_free(kGmoSlotRecords, bone->blend_matrices);
  gmo_unlink(&bone->link);
  gmo_free(kGmoSlotRecords, bone);
}

void gmo_release_mesh(GmoMesh* mesh) {
  if (mesh == nullptr || !drop(&mesh->refs)) return;
  gmo_free(kGmoSlotLists, mesh->list);
  gmo_free(kGmoSlotRecords, mesh);
}

void gmo_release_part(GmoPart* part) {
  if (part == nullptr || !drop(&part->refs)) return;
  for (int32_t i = 0; i < part->mesh_count; ++i) gmo_release_mesh(part->meshes[i]);
  gmo_free(kGmoSlotRecords, part->meshes);
  gmo_free(kGmoSlotRecords, part->arrays);
  gmo_free(kGmoSlotVideo, part->video);
  if (drop_shared(part->chunk)) gmo_free(kGmoSlotLists, part->chunk);
  gmo_unlink(&part->link);
  gmo_free(kGmoSlotRecords, part);
}

void gmo_release_layer(GmoLayer* layer) {
  if (layer == nullptr || !drop(&layer->refs)) return;
  gmo_release_layer(layer->rest);
  gmo_free(kGmoSlotRecords, layer->projection);
  gmo_free(kGmoSlotRecords, layer);
}

void gmo_release_material(GmoMaterial* material) {
  if (material == nullptr || !drop(&material->refs)) return;
  for (int32_t i = 0; i < material->layer_count; ++i) gmo_release_layer(material->layers[i]);
  gmo_release_material(material->rest);
  gmo_unlink(&material->link);
  gmo_free(kGmoSlotRecords, material);
}

void gmo_release_texture(GmoTexture* texture) {
  if (texture == nullptr || !drop(&texture->refs)) return;
  if (texture->image != nullptr) ImgRelease(texture->image);
  gmo_unlink(&texture->link);
  gmo_free(kGmoSlotRecords, texture);
}

void gmo_release_motion(GmoMotion* motion) {
  if (motion == nullptr || !drop(&motion->refs)) return;
  gmo_free(kGmoSlotRecords, motion->channels);
  gmo_free(kGmoSlotRecords, motion->curves);
  if (drop_shared(motion->chunk)) gmo_free(kGmoSlotRecords, motion->chunk);
  gmo_unlink(&motion->link);
  gmo_free(kGmoSlotRecords, motion);
}

bool gmo_alloc_pointers(void* out, int32_t count) {
  auto** array = static_cast<void**>(out);
  *array = nullptr;
  // An empty list succeeds with a null array, so false means that the allocation failed.
  if (count <= 0) return true;
  *array = gmo_alloc_zero(4u * static_cast<uint32_t>(count));
  return *array != nullptr;
}

uint8_t* gmo_copy_chunk(GmoSlot slot, const GmoChunkView& chunk) {
  auto* copy = static_cast<uint8_t*>(gmo_alloc(slot, chunk.size));
  if (copy == nullptr) return nullptr;
  memcpy(copy, chunk.start, chunk.size);
  *reinterpret_cast<uint16_t*>(copy) = 1;
  return copy;
}

GmoChunkView gmo_rebased(const GmoChunkView& chunk, uint8_t* copy) {
  GmoChunkView moved = chunk;
  moved.start = copy;
  // Offsets are kept: data 16 bytes after the old start lies 16 bytes after the copy's. The type
  // and sizes come from the source view, as the copy's first word is now a count.
  moved.data = copy + (chunk.data - chunk.start);
  moved.children = chunk.children != nullptr ? copy + (chunk.children - chunk.start) : nullptr;
  return moved;
}
