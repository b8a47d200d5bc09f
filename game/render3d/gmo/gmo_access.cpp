// The model library's accessors and setters. Accessors take null and an index's bits 0-11,
// and give null or 0 for anything outside.
#include "render3d/gmo/gmo_model.h"

namespace {

constexpr uint32_t kIndexBits = 0xFFF;

template <typename T>
T* element(T* const* array, int32_t count, int32_t index) {
  // Bits above 11 are dropped before the range test: 0x1003 picks element 3, and -1 becomes 4095,
  // which gives null unless the array holds 4096 elements.
  const uint32_t i = static_cast<uint32_t>(index) & kIndexBits;
  // The array pointer is tested as well, so a count without an array gives null too.
  return array != nullptr && i < static_cast<uint32_t>(count) ? array[i] : nullptr;
}

// Bits under the mask come from value, the rest stay: old 0xF0, mask 0x3C and value 0x0F give
// 0xCC.
uint32_t masked(uint32_t old, uint32_t mask, uint32_t value) { return (old & ~mask) | (value & mask); }

}  // namespace

extern "C" {

int GmoGetBoneCount(const GmoModel* model) { return model != nullptr ? model->bone_count : 0; }
int GmoGetPartCount(const GmoModel* model) { return model != nullptr ? model->part_count : 0; }
int GmoGetMaterialCount(const GmoModel* model) { return model != nullptr ? model->material_count : 0; }
int GmoGetTextureCount(const GmoModel* model) { return model != nullptr ? model->texture_count : 0; }

GmoBone* GmoGetBone(const GmoModel* model, int index) {
  return model != nullptr ? element(model->bones, model->bone_count, index) : nullptr;
}
GmoPart* GmoGetPart(const GmoModel* model, int index) {
  return model != nullptr ? element(model->parts, model->part_count, index) : nullptr;
}
GmoMaterial* GmoGetMaterial(const GmoModel* model, int index) {
  return model != nullptr ? element(model->materials, model->material_count, index) : nullptr;
}
GmoTexture* GmoTextureEntry(const GmoModel* model, int index) {
  return model != nullptr ? element(model->textures, model->texture_count, index) : nullptr;
}

int GmoPartGetMeshCount(const GmoPart* part) { return part != nullptr ? part->mesh_count : 0; }
GmoMesh* GmoPartGetMesh(const GmoPart* part, int index) {
  return part != nullptr ? element(part->meshes, part->mesh_count, index) : nullptr;
}
uint8_t* GmoPartGetArray(const GmoPart* part, int index) {
  return part != nullptr ? element(part->arrays, part->array_count, index) : nullptr;
}

int GmoMaterialGetLayerCount(const GmoMaterial* material) {
  // A null material counts as one layer, unlike the other counts, yet GmoMaterialGetLayer gives
  // null for it.
  return material != nullptr ? material->layer_count : 1;
}
GmoLayer* GmoMaterialGetLayer(const GmoMaterial* material, int index) {
  return material != nullptr ? element(material->layers, material->layer_count, index) : nullptr;
}

GmoModel* GmoBoneGetModel(const GmoBone* bone) {
  return bone != nullptr ? bone->model : nullptr;
}
// The 0 for null reads the same as a parent index of 0, so a caller that needs the difference
// tests the bone first.
int GmoBoneGetParent(const GmoBone* bone) { return bone != nullptr ? bone->parent : 0; }

float* GmoGetVertexOffset(GmoModel* model) {
  // The array is handed out only while its flag is set, so null also stands for a model without
  // the flag.
  return model != nullptr && (model->flags & kGmoModelVertexOffset) != 0 ? model->vertex_offset : nullptr;
}

void GmoSetFlags(GmoModel* model, uint32_t mask, uint32_t value) {
  if (model != nullptr) model->state_bits = masked(model->state_bits, mask, value);
}

void GmoSetDrawOptions(GmoModel* model, uint32_t mask, uint32_t value) {
  if (model != nullptr) model->draw_options = masked(model->draw_options, mask, value);
}

void GmoSetColor(GmoModel* model, uint32_t colour) {
  if (model == nullptr) return;
  // All ones switches the colour off: the value is stored but the flag is cleared.
  model->colour = colour;
  model->flags = colour != 0xFFFFFFFFu ? model->flags | kGmoModelColour : model->flags & ~kGmoModelColour;
}

void GmoSetMotion(GmoModel* model, int index, float frame) {
  if (model == nullptr) return;
  // Index and frame are stored even when no such motion exists.
  model->motion_index = index;
  model->motion_frame = frame;
  GmoMotion* motion = element(model->motions, model->motion_count, index);
  // The raw index is tested too: masking turns -4096 into 0, which would otherwise reset motion 0.
  if (index >= 0 && motion != nullptr) motion->state = 0;
}

}
