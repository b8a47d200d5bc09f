// Making and releasing the model's records, shared by loading and the public calls.
#pragma once

#include <stdint.h>

#include "render3d/gmo/gmo_chunk.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/gmo/gmo_slots.h"

void gmo_identity(float* matrix);

// A layer blend preset (0x82-0x88): diffuse, ambient and specular sources, blend equation and
// factors, render-state lock mask and bits, and the material flag it sets.
struct GmoPreset {
  uint32_t diffuse, ambient, specular, equation, source, destination, lock_mask, bits, flag;
};
// Null outside the presets.
const GmoPreset* gmo_preset(uint32_t preset);

// Takes the object out of its owner's list and frees its owned objects of their owner.
void gmo_unlink(GmoLink* link);

// Each lowers the count and, at zero, releases what the object holds and frees it.
void gmo_release_bone(GmoBone* bone);
void gmo_release_part(GmoPart* part);
void gmo_release_mesh(GmoMesh* mesh);
void gmo_release_material(GmoMaterial* material);
void gmo_release_layer(GmoLayer* layer);
void gmo_release_texture(GmoTexture* texture);
void gmo_release_motion(GmoMotion* motion);
// Releases everything the model holds and gives it its defaults again.
void gmo_clear_model(GmoModel* model);

// Loaders of one chunk each: the new object, null when it could not be made.
GmoBone* gmo_load_bone(const GmoChunkView& chunk);
GmoPart* gmo_load_part(const GmoChunkView& chunk);
GmoMaterial* gmo_load_material(const GmoChunkView& chunk);
GmoTexture* gmo_load_texture(const GmoChunkView& chunk);
GmoMotion* gmo_load_motion(const GmoChunkView& chunk);

// The array of `count` pointers of slot 0 (null for none); false when out of memory.
bool gmo_alloc_pointers(void* out, int32_t count);
// A copy of `bytes` bytes of the slot; its first 16-bit word set to 1 (the sharers).
uint8_t* gmo_copy_chunk(GmoSlot slot, const GmoChunkView& chunk);
// The chunk's view moved to its copy at `copy`.
GmoChunkView gmo_rebased(const GmoChunkView& chunk, uint8_t* copy);
