// Models: defaults, the walk of a model chunk in file order, GmoCreate, GmoLoad and release.
#include "render3d/gmo/gmo_objects.h"
#include "render3d/gmo/gmo_slots.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

// Builds a model from its chunk and takes it apart again. GmoCreate and GmoLoad both go through
// parse, which empties the model, sizes one pointer array per counted chunk type and then applies
// the children in file order. Emptying releases the loaded objects and puts the defaults back, so
// a model can be loaded again in place. Failure inside parse leaves a partly filled model, which
// the caller must clear or release.
enum ModelChunk : uint32_t {
  kBone = 0x04, kPart = 0x05, kMaterial = 0x08, kTexture = 0x0A, kMotion = 0x0B, kBounds = 0x14,
  kTransform = 0x15, kExtra = 0x16,
};

constexpr uint32_t kTransformOffset = 0x180;
constexpr uint32_t kTransformUv = 3;

void defaults(GmoModel* model) {
  // The link and the reference count belong to the model's holders rather than to its contents, so
  // they are carried across the reset.
  const GmoLink link = model->link;
  const int32_t refs = model->refs;
  memset(model, 0, sizeof *model);
  model->link = link;
  model->refs = refs;
  model->motion_index = -1;
  model->motion_frame = -1.0f;
  model->state_bits = 0xFCFF;
  model->group_state_mask = 0xFFFFFFFF;
  model->draw_options = 0xFF;
  model->mesh_group_mask = 0x00010001;
  model->colour = 0xFFFFFFFF;
  model->patch_factor = 1.0f;
  gmo_identity(model->root);
  gmo_identity(model->vertex_offset);
  // The first two values stay 0 as offset and the last two become 1 as scale, which leaves UVs
  // unchanged.
  model->uv[2] = model->uv[3] = 1.0f;
}

void apply_transform(GmoModel* model, const GmoChunkView& c) {
  const uint32_t kind = gmo_word(c, 0);
  if (kind == kTransformOffset) {
    // Starting from identity makes a second chunk of this kind replace the first instead of adding
    // to it. Words 1-3 go to the translation at 12-14 and words 4-6 to the diagonal at 0, 5 and
    // 10.
    gmo_identity(model->vertex_offset);
    for (uint32_t i = 0; i < 3; ++i) {
      model->vertex_offset[12 + i] = gmo_float(c, 1 + i);
      model->vertex_offset[5 * i] = gmo_float(c, 4 + i);
    }
    model->flags |= kGmoModelVertexOffset;
  } else if (kind == kTransformUv) {
    for (uint32_t i = 0; i < 4; ++i) model->uv[i] = gmo_float(c, 1 + i);
    model->flags |= kGmoModelUvTransform;
  }
}

// The whole 0x16 data when its first word is a multiple of 8; false when out of memory.
bool keep_extra(GmoModel* model, const GmoChunkView& c) {
  // Data that does not qualify is skipped and still counts as success: a first word of 16 is kept,
  // one of 12 is passed over.
  if (c.data_size < 4 || (gmo_word(c, 0) & 7) != 0) return true;
  // A later chunk replaces an earlier one, so the old block is freed first.
  gmo_free(kGmoSlotRecords, model->extra);
  model->extra = static_cast<uint32_t*>(gmo_alloc(kGmoSlotRecords, c.data_size));
  model->extra_bytes = model->extra != nullptr ? c.data_size : 0;
  if (model->extra == nullptr) return false;
  memcpy(model->extra, c.data, c.data_size);
  return true;
}

template <typename T>
bool append(T** array, int32_t* count, T* object) {
  // A null object means its loader failed. The array end is not checked here; parse has sized the
  // array from a count of the same chunk type.
  if (object == nullptr) return false;
  array[(*count)++] = object;
  return true;
}

bool apply(GmoModel* model, const GmoChunkView& c) {
  switch (c.type) {
    case kBone:
      if (!append(model->bones, &model->bone_count, gmo_load_bone(c))) return false;
      // The loader sees only the chunk, so the bone learns its model here, once it is in the
      // array.
      model->bones[model->bone_count - 1]->model = model;
      return true;
    case kPart: return append(model->parts, &model->part_count, gmo_load_part(c));
    case kMaterial: return append(model->materials, &model->material_count, gmo_load_material(c));
    case kTexture: return append(model->textures, &model->texture_count, gmo_load_texture(c));
    case kMotion: return append(model->motions, &model->motion_count, gmo_load_motion(c));
    case kBounds:
      for (uint32_t i = 0; i < 3; ++i) {
        model->bounds_min[i] = gmo_float(c, i);
        model->bounds_max[i] = gmo_float(c, 3 + i);
      }
      model->flags |= kGmoModelBounds;
      return true;
    case kTransform: apply_transform(model, c); return true;
    case kExtra: return keep_extra(model, c);
    default: return true;
  }
}

bool parse(GmoModel* model, const GmoChunkView& chunk) {
  gmo_clear_model(model);
  static const uint32_t kCounted[] = {kBone, kPart, kMaterial, kTexture, kMotion};
  // The order must match kCounted, as both are read with the same index.
  void* const arrays[] = {&model->bones, &model->parts, &model->materials, &model->textures, &model->motions};
  for (uint32_t i = 0; i < 5; ++i) {
    const int count = gmo_count_children(chunk, kCounted[i]);
    if (count < 0 || !gmo_alloc_pointers(arrays[i], count)) return false;
  }
  GmoChildWalk walk = gmo_children(chunk);
  GmoChunkView child;
  while (gmo_next_child(&walk, &child)) {
    if (!apply(model, child)) return false;
  }
  // The walk also stops at a malformed child, so running out of children is a success only when it
  // is not marked bad.
  return !walk.bad;
}

}  // namespace

void gmo_clear_model(GmoModel* model) {
  // The counts grow only after a successful append, so this also handles a load that stopped
  // halfway.
  for (int32_t i = 0; i < model->bone_count; ++i) gmo_release_bone(model->bones[i]);
  for (int32_t i = 0; i < model->part_count; ++i) gmo_release_part(model->parts[i]);
  for (int32_t i = 0; i < model->material_count; ++i) gmo_release_material(model->materials[i]);
  for (int32_t i = 0; i < model->texture_count; ++i) gmo_release_texture(model->textures[i]);
  for (int32_t i = 0; i < model->motion_count; ++i) gmo_release_motion(model->motions[i]);
  void* const blocks[] = {model->bones, model->parts, model->materials, model->textures, model->motions, model->extra};
  for (void* block : blocks) gmo_free(kGmoSlotRecords, block);
  defaults(model);
}

extern "C" {

GmoModel* GmoCreate(const void* model_chunk) {
  auto* model = static_cast<GmoModel*>(gmo_alloc_zero(sizeof(GmoModel)));
  if (model == nullptr) return nullptr;
  // The count is set before defaults, which preserves it. A failed parse can then go through
  // GmoRelease, whose decrement reaches 0 and frees the model.
  model->refs = 1;
  defaults(model);
  if (model_chunk == nullptr) return model;
  GmoChunkView chunk;
  const auto* at = static_cast<const uint8_t*>(model_chunk);
  if (!gmo_chunk_view(at, gmo_unknown_bound(at), &chunk) || !parse(model, chunk)) {
    GmoRelease(model);
    return nullptr;
  }
  return model;
}

int GmoLoad(GmoModel* model, const void* data, uint32_t size, int n) {
  if (model == nullptr) return 0;
  // The old contents go before the new data is looked up, so a model that is not found leaves this
  // one empty with its defaults.
  gmo_clear_model(model);
  GmoChunkView chunk;
  if (!gmo_find_model(data, size, n, &chunk)) return 0;
  const bool ok = parse(model, chunk);
  if (!ok) gmo_clear_model(model);
  // The graphics hardware reads main memory and does not see the CPU's data cache, so freshly
  // written data has to be flushed out before it is drawn.
  sceKernelDcacheWritebackAll();
  return ok ? 1 : 0;
}

void GmoRelease(GmoModel* model) {
  if (model == nullptr || --model->refs > 0) return;
  gmo_clear_model(model);
  gmo_unlink(&model->link);
  gmo_free(kGmoSlotRecords, model);
}

}
