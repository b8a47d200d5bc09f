// GmoClone: a model drawn and animated apart from its source, sharing what the flags allow.
#include "render3d/gmo/gmo_objects.h"
#include "render3d/gmo/gmo_slots.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kMatrixBytes = 64;

// The clone goes into the list of objects its source owns.
void link_clone(GmoLink* clone, GmoLink* source) {
  // The clone is pushed at the front of the source's list and starts with no owned objects. This
  // must follow the memcpy of the object, which would otherwise put the source's own link values
  // back.
  clone->owned = nullptr;
  clone->owner = source;
  clone->next = source->owned;
  source->owned = clone;
}

// Hands out the same object with one more reference, so each holder releases it once, just like a
// real copy.
template <typename T>
T* share(T* object) {
  ++object->refs;
  return object;
}

// A slot-0 copy of `bytes` bytes; true when there was nothing to copy or it was made.
template <typename T>
bool copy_array(T** array, uint32_t bytes) {
  // An array that is absent or empty is left as it is. If the allocation fails, the pointer
  // becomes null, so the copy no longer refers to the source's array.
  if (*array == nullptr || bytes == 0) return true;
  T* copy = static_cast<T*>(gmo_alloc(kGmoSlotRecords, bytes));
  if (copy != nullptr) memcpy(copy, *array, bytes);
  *array = copy;
  return copy != nullptr;
}

GmoBone* clone_bone(GmoBone* bone, uint32_t flags) {
  // fill passes its flags with bit 0x1 removed, so for a model clone bit 0x10 decides whether
  // bones are copied.
  if ((flags & 0x11) == 0) return share(bone);
  auto* copy = static_cast<GmoBone*>(gmo_alloc_zero(sizeof(GmoBone)));
  if (copy == nullptr) return nullptr;
  memcpy(copy, bone, sizeof *copy);
  // memcpy brought the source's count, link and array pointers along. The steps below replace each
  // with the copy's own, apart from the rest state, which stays shared under one more reference.
  copy->refs = 1;
  link_clone(&copy->link, &bone->link);
  if (copy->rest != nullptr) share(copy->rest);
  const bool ok = copy_array(&copy->draw_parts, 4u * static_cast<uint32_t>(bone->draw_part_count)) &&
                  copy_array(&copy->morph_weights, 4u * static_cast<uint32_t>(bone->morph_count)) &&
                  copy_array(&copy->blend_bones, 4u * static_cast<uint32_t>(bone->blend_bone_count)) &&
                  copy_array(&copy->blend_matrices, kMatrixBytes * static_cast<uint32_t>(bone->blend_matrix_count));
  // If morph_weights fails, for example, draw_parts is already the copy's own and stays,
  // morph_weights is null, and the two blend arrays still equal the source's and are cleared.
  if (!ok) {
    // The arrays not copied yet still point at the source's: keep them out of the release.
    if (copy->draw_parts == bone->draw_parts) copy->draw_parts = nullptr;
    if (copy->morph_weights == bone->morph_weights) copy->morph_weights = nullptr;
    if (copy->blend_bones == bone->blend_bones) copy->blend_bones = nullptr;
    if (copy->blend_matrices == bone->blend_matrices) copy->blend_matrices = nullptr;
    gmo_release_bone(copy);
    return nullptr;
  }
  return copy;
}

GmoLayer* clone_layer(GmoLayer* layer, uint32_t flags) {
  if ((flags & 0x201) == 0) return share(layer);
  auto* copy = static_cast<GmoLayer*>(gmo_alloc_zero(sizeof(GmoLayer)));
  if (copy == nullptr) return nullptr;
  memcpy(copy, layer, sizeof *copy);
  copy->refs = 1;
  if (copy->rest != nullptr) share(copy->rest);
  // copy_array leaves null on failure, so the release below does not meet the source's matrix.
  if (!copy_array(&copy->projection, kMatrixBytes)) {
    gmo_release_layer(copy);
    return nullptr;
  }
  return copy;
}

GmoMaterial* clone_material(GmoMaterial* material, uint32_t flags) {
  if ((flags & 0x301) == 0) return share(material);
  auto* copy = static_cast<GmoMaterial*>(gmo_alloc_zero(sizeof(GmoMaterial)));
  if (copy == nullptr) return nullptr;
  memcpy(copy, material, sizeof *copy);
  copy->refs = 1;
  // Counts just the layers that belong to the copy. If the clone of layer 2 fails, the count is 2,
  // and the source's pointers that memcpy brought along lie beyond it.
  copy->layer_count = 0;
  link_clone(&copy->link, &material->link);
  if (copy->rest != nullptr) share(copy->rest);
  for (int32_t i = 0; i < material->layer_count; ++i) {
    // Bit 0x1 is dropped and 0x2 set, as in fill. Flag 0x100 therefore copies the material but
    // shares its layers, while 0x200 copies both.
    copy->layers[i] = clone_layer(material->layers[i], (flags & 0xFFFC) | 2);
    if (copy->layers[i] == nullptr) {
      gmo_release_material(copy);
      return nullptr;
    }
    copy->layer_count = i + 1;
  }
  return copy;
}

GmoTexture* clone_texture(GmoTexture* texture, uint32_t flags) {
  // An animated image changes with the model's playback, so under bit 0x2 its texture is copied
  // even without the texture flag 0x400; a still one stays shared.
  const bool animated = (flags & 2) != 0 && ImgIsAnimated(texture->image) != 0;
  if ((flags & 0x401) == 0 && !animated) return share(texture);
  auto* copy = static_cast<GmoTexture*>(gmo_alloc_zero(sizeof(GmoTexture)));
  if (copy == nullptr) return nullptr;
  // Built up field by field and not by memcpy: whatever is not set here stays zero in the copy.
  copy->refs = 1;
  link_clone(&copy->link, &texture->link);
  if (texture->image != nullptr) {
    copy->image = ImgCopy(texture->image, 2);
    if (copy->image == nullptr) {
      gmo_release_texture(copy);
      return nullptr;
    }
  }
  return copy;
}

GmoMotion* clone_motion(GmoMotion* motion, uint32_t flags) {
  if ((flags & 0x803) == 0) return share(motion);
  auto* copy = static_cast<GmoMotion*>(gmo_alloc_zero(sizeof(GmoMotion)));
  if (copy == nullptr) return nullptr;
  memcpy(copy, motion, sizeof *copy);
  copy->refs = 1;
  link_clone(&copy->link, &motion->link);
  // The chunk is shared between the copies and its first 16 bits are counted up for each one, so
  // the chunk has to lie in writable memory.
  if (copy->chunk != nullptr) ++*reinterpret_cast<uint16_t*>(copy->chunk);
  const bool channels = copy_array(&copy->channels, 4u * static_cast<uint32_t>(motion->channel_count));
  // curves still points at the source's array at this moment, so it is cleared before the release.
  // A failed curve copy needs no such step, since copy_array has set it to null.
  if (!channels) copy->curves = nullptr;
  if (!channels || !copy_array(&copy->curves, 4u * static_cast<uint32_t>(motion->curve_count))) {
    gmo_release_motion(copy);
    return nullptr;
  }
  return copy;
}

// A motion counts when it has at least one channel, so a model whose motions are all empty and
// whose images are still is not animated.
bool animated(const GmoModel* model) {
  for (int32_t i = 0; i < model->motion_count; ++i) {
    if (model->motions[i]->channel_count > 0) return true;
  }
  for (int32_t i = 0; i < model->texture_count; ++i) {
    if (ImgIsAnimated(model->textures[i]->image) != 0) return true;
  }
  return false;
}

// Clones every element of the source's array into the copy's; false when one could not be.
template <typename T>
bool clone_all(T** from, T** to, int32_t count, int32_t* made, T* (*clone)(T*, uint32_t), uint32_t flags) {
  // `made` is the copy's own element count and rises after each success, so that releasing a
  // half-filled copy covers exactly the elements it holds.
  for (int32_t i = 0; i < count; ++i) {
    to[i] = clone(from[i], flags);
    if (to[i] == nullptr) return false;
    *made = i + 1;
  }
  return true;
}

GmoPart* share_part(GmoPart* part, uint32_t) { return share(part); }

bool fill(GmoModel* copy, GmoModel* source, uint32_t flags) {
  // The two lists run in parallel: entry i of `arrays` is allocated with entry i of `counts`, so
  // their order has to match.
  void* const arrays[] = {&copy->bones, &copy->parts, &copy->materials, &copy->textures, &copy->motions};
  const int32_t counts[] = {source->bone_count, source->part_count, source->material_count, source->texture_count,
                            source->motion_count};
  for (int i = 0; i < 5; ++i) {
    if (!gmo_alloc_pointers(arrays[i], counts[i])) return false;
  }
  // Bit 0x2 is in the motion mask 0x803, so motions are copied in every clone made here. Flags of
  // 1 give sub = 2: bones, parts, materials and still textures are shared, motions and animated
  // textures copied.
  const uint32_t sub = (flags & ~1u) | 2;
  if (!clone_all(source->bones, copy->bones, source->bone_count, &copy->bone_count, clone_bone, sub) ||
      !clone_all(source->parts, copy->parts, source->part_count, &copy->part_count, share_part, sub) ||
      !clone_all(source->materials, copy->materials, source->material_count, &copy->material_count, clone_material, sub) ||
      !clone_all(source->textures, copy->textures, source->texture_count, &copy->texture_count, clone_texture, sub) ||
      !clone_all(source->motions, copy->motions, source->motion_count, &copy->motion_count, clone_motion, sub)) {
    return false;
  }
  for (int32_t i = 0; i < copy->bone_count; ++i) {
    // A copied bone still names the source as its model after memcpy. A shared bone is the same
    // object in both models and keeps the model it has.
    if (copy->bones[i] != source->bones[i]) copy->bones[i]->model = copy;
  }
  // The extra data: the bytes loading kept, not a size taken from its count word.
  if (source->extra != nullptr) {
    copy->extra = static_cast<uint32_t*>(gmo_alloc(kGmoSlotRecords, source->extra_bytes));
    if (copy->extra == nullptr) return false;
    memcpy(copy->extra, source->extra, source->extra_bytes);
    copy->extra_bytes = source->extra_bytes;
  }
  return true;
}

// Scalars, matrices and vectors of the source.
void copy_fields(GmoModel* copy, const GmoModel* source) {
  // References, links and the object arrays are left out on purpose: GmoCreate, link_clone and
  // fill have set them for the copy.
  copy->flags = source->flags;
  copy->motion_index = source->motion_index;
  copy->motion_frame = source->motion_frame;
  copy->state_bits = source->state_bits;
  copy->lock_mask = source->lock_mask;
  copy->group_state_mask = source->group_state_mask;
  copy->draw_options = source->draw_options;
  copy->mesh_group_mask = source->mesh_group_mask;
  copy->colour = source->colour;
  copy->patch_factor = source->patch_factor;
  memcpy(copy->root, source->root, sizeof copy->root);
  memcpy(copy->bounds_min, source->bounds_min, sizeof copy->bounds_min);
  memcpy(copy->bounds_max, source->bounds_max, sizeof copy->bounds_max);
  memcpy(copy->vertex_offset, source->vertex_offset, sizeof copy->vertex_offset);
  memcpy(copy->uv, source->uv, sizeof copy->uv);
}

}  // namespace

extern "C" GmoModel* GmoClone(GmoModel* model, uint32_t flags) {
  if (model == nullptr) return nullptr;
  // Bit 0x2 asks for a copy only if the model is animated, and is resolved here. Flags of 2 become
  // 1 for an animated model and 0 for a still one, which then returns the model itself with one
  // more reference.
  if ((flags & 2) != 0) flags = animated(model) ? (flags & ~3u) | 1 : flags & ~2u;
  if (flags == 0) return share(model);
  GmoModel* copy = GmoCreate(nullptr);
  if (copy == nullptr) return nullptr;
  link_clone(&copy->link, &model->link);
  if (!fill(copy, model, flags)) {
    GmoRelease(copy);
    return nullptr;
  }
  copy_fields(copy, model);
  return copy;
}
