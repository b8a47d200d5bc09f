// Materials (chunk 0x0008) and their layers (0x0009): colours, blend presets and passes.
#include "render3d/gmo/gmo_maths.h"
#include "render3d/gmo/gmo_objects.h"
#include "render3d/gmo/gmo_slots.h"
#include "sdk/string.h"

namespace {

// Turns a material chunk into a GmoMaterial with up to kGmoMaxLayers layers. gmo_load_material
// sets defaults, applies the children in file order, lets finish derive what depends on all of
// them, and last takes a copy of the loaded state as rest. Layers come from load_layer, each with
// a rest copy of its own, and a preset number picks their blend values from kPresets. Flags
// gathered from the presets tell finish which passes the layers already provide.
enum MaterialChunk : uint32_t {
  kLayer = 0x09, kStateOverride = 0x81, kDiffuse = 0x82, kSpecular = 0x83, kEmission = 0x84,
  kAmbient = 0x85, kReflection = 0x86, kValueA = 0x87, kValueB = 0x88, kLayerTexture = 0x91,
  kPreset = 0x92, kBlend = 0x94, kWrap = 0x97, kLayerUv = 0x98, kProjectionMode = 0x99,
  kProjectionMatrix = 0x9A,
};

constexpr uint32_t kColourFloatBytes = 16;
constexpr uint32_t kWrapUBit = 1u << 14;
constexpr uint32_t kWrapVBit = 1u << 15;
constexpr uint32_t kPresetBase = 0x82;

// Indexed by preset minus kPresetBase, so the rows stand for 0x82 to 0x88 and their order must not
// change.
const GmoPreset kPresets[] = {
    {1, 0, 0, 0, 6, 7, 0, 0, 0x1},
    {0, 0, 2, 0, 6, 1, 0x400000, 0x400000, 0x2},
    {0, 3, 0, 0, 6, 1, 1, 0, 0x4},
    {0, 4, 0, 0, 6, 1, 0, 0, 0x8},
    {0, 5, 0, 0, 6, 7, 0x1000001, 0x1000000, 0x10},
    {0, 0, 0, 0, 0, 1, 0, 0, 0},
    {0, 0, 0, 0, 0, 1, 0, 0, 0},
};

bool discarded(uint32_t preset) { return preset == 0x87 || preset == 0x88; }

// The lock mask gains the bit whether it is turned on or off, which records that the material or
// layer decides this state itself.
void set_state_bit(uint32_t* lock_mask, uint32_t* bits, uint32_t bit, bool on) {
  *lock_mask |= bit;
  *bits = on ? *bits | bit : *bits & ~bit;
}

// Four floats in 0..1 packed to 0xAABBGGRR when the data holds 16 bytes, else the packed word.
uint32_t colour(const GmoChunkView& c) {
  // Half-bright red with full alpha, {0.5, 0, 0, 1}, becomes 0xFF00007F.
  if (c.data_size < kColourFloatBytes) return gmo_word(c, 0);
  const float rgba[4] = {gmo_float(c, 0), gmo_float(c, 1), gmo_float(c, 2), gmo_float(c, 3)};
  return GmoColourPack(rgba);
}

void apply_layer(GmoLayer* layer, const GmoChunkView& c) {
  switch (c.type) {
    case kLayerTexture: layer->texture = static_cast<int32_t>(gmo_word(c, 0)); break;
    case kPreset: {
      layer->preset = gmo_word(c, 0);
      const uint32_t index = layer->preset - kPresetBase;
      // The index is unsigned, so a preset below 0x82 wraps to a huge value and is rejected here
      // as well. The number is stored, but the blend values stay as they were.
      if (index >= sizeof kPresets / sizeof kPresets[0]) break;
      const GmoPreset& p = kPresets[index];
      layer->diffuse_source = p.diffuse;
      layer->ambient_source = p.ambient;
      layer->specular_source = p.specular;
      layer->equation = p.equation;
      layer->source = p.source;
      layer->destination = p.destination;
      // The preset overwrites the mask, the bits and the blend values, so wrap or blend chunks
      // take effect only when they follow it in the file.
      layer->lock_mask = p.lock_mask;
      layer->state_bits = p.bits;
      break;
    }
    case kBlend:
      layer->equation = gmo_word(c, 0);
      layer->source = gmo_word(c, 1);
      layer->destination = gmo_word(c, 2);
      break;
    case kWrap:
      // A zero word turns the bit on. Words 0 and 1 lock both bits, set bit 14 and clear bit 15.
      set_state_bit(&layer->lock_mask, &layer->state_bits, kWrapUBit, gmo_word(c, 0) == 0);
      set_state_bit(&layer->lock_mask, &layer->state_bits, kWrapVBit, gmo_word(c, 1) == 0);
      break;
    case kLayerUv:
      for (uint32_t i = 0; i < 4; ++i) layer->uv[i] = gmo_float(c, i);
      layer->flags |= 1;
      break;
    case kProjectionMode: layer->projection_mode = gmo_word(c, 0); break;
    default: break;
  }
}

GmoLayer* copy_layer(const GmoLayer* from) {
  auto* layer = static_cast<GmoLayer*>(gmo_alloc_zero(sizeof(GmoLayer)));
  if (layer == nullptr) return nullptr;
  memcpy(layer, from, sizeof *layer);
  // The memcpy also copied the original's pointers and count. They are reset before anything can
  // fail, so that releasing the copy does not touch what the original owns.
  layer->rest = nullptr;
  layer->refs = 1;
  layer->projection = nullptr;
  if (from->projection != nullptr) {
    layer->projection = static_cast<float*>(gmo_alloc(kGmoSlotRecords, 64));
    if (layer->projection == nullptr) {
      gmo_release_layer(layer);
      return nullptr;
    }
    memcpy(layer->projection, from->projection, 64);
  }
  return layer;
}

GmoLayer* load_layer(const GmoChunkView& chunk) {
  auto* layer = static_cast<GmoLayer*>(gmo_alloc_zero(sizeof(GmoLayer)));
  if (layer == nullptr) return nullptr;
  layer->refs = 1;
  // A layer without a preset chunk counts as preset 0x82, and texture -1 stands for none, since 0
  // is a valid index.
  layer->preset = kPresetBase;
  layer->source = 6;
  layer->destination = 7;
  layer->texture = -1;
  layer->diffuse_source = 1;
  layer->uv[2] = layer->uv[3] = 1.0f;
  bool ok = true;
  GmoChildWalk walk = gmo_children(chunk);
  GmoChunkView child;
  while (ok && gmo_next_child(&walk, &child)) {
    if (child.type != kProjectionMatrix) {
      apply_layer(layer, child);
      continue;
    }
    // A second matrix chunk reuses the block and overwrites its values.
    if (layer->projection == nullptr) layer->projection = static_cast<float*>(gmo_alloc(kGmoSlotRecords, 64));
    ok = layer->projection != nullptr;
    for (uint32_t i = 0; ok && i < 16; ++i) layer->projection[i] = gmo_float(child, i);
  }
  // The copy is made after all children are applied. A null rest then covers every failure at
  // once: a failed allocation, a malformed chunk or a failed copy.
  if (ok && !walk.bad) layer->rest = copy_layer(layer);
  if (layer->rest == nullptr) {
    gmo_release_layer(layer);
    return nullptr;
  }
  return layer;
}

void defaults(GmoMaterial* material) {
  static const uint32_t kColours[6] = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0x00FFFFFF};
  material->refs = 1;
  memcpy(material->colours, kColours, sizeof kColours);
  material->value_a = 1.0f;
}

// A layer joins the material (at most 8: more are released); discarded presets are dropped.
bool add_layer(GmoMaterial* material, const GmoChunkView& chunk) {
  GmoLayer* layer = load_layer(chunk);
  if (layer == nullptr) return false;
  const uint32_t index = layer->preset - kPresetBase;
  // The flag is recorded before the layer may be dropped, because finish needs it to choose the
  // passes.
  if (index < sizeof kPresets / sizeof kPresets[0]) material->flags |= kPresets[index].flag;
  // With the count at the limit the layer is released, so the array is never written past its end.
  if (discarded(layer->preset) || material->layer_count == kGmoMaxLayers) {
    gmo_release_layer(layer);
  } else {
    material->layers[material->layer_count++] = layer;
  }
  return true;
}

bool apply(GmoMaterial* m, const GmoChunkView& c) {
  switch (c.type) {
    case kLayer: return add_layer(m, c);
    case kStateOverride:
      // The bit number is masked to 0-31, since a larger shift is undefined: 33 selects bit 1.
      set_state_bit(&m->lock_mask, &m->state_bits, 1u << (gmo_word(c, 0) & 31), gmo_word(c, 1) != 0);
      break;
    case kDiffuse: m->colours[kGmoDiffuse] = colour(c); break;
    case kSpecular:
      m->colours[kGmoSpecular] = colour(c);
      // The power follows the colour, so it is word 1 after a packed colour and word 4 after four
      // floats.
      m->specular_power = gmo_float(c, c.data_size < kColourFloatBytes ? 1 : 4);
      break;
    case kEmission: m->colours[kGmoEmission] = colour(c); break;
    case kAmbient: m->colours[kGmoAmbient] = colour(c); m->flags |= kGmoMaterialAmbientGiven; break;
    // The strength goes into the alpha byte over white: 0.5 gives 127 and so 0x7FFFFFFF.
    case kReflection: m->colours[kGmoReflection] = (static_cast<uint32_t>(gmo_float(c, 0) * 255.0f) & 0xFF) << 24 | 0xFFFFFF; break;
    case kValueA: m->value_a = gmo_float(c, 0); break;
    case kValueB: m->value_b = gmo_float(c, 0); break;
    default: break;
  }
  return true;
}

void finish(GmoMaterial* m) {
  // Ambient follows diffuse unless the chunk gave its own. This waits until all children are read,
  // because diffuse may come after other chunks.
  if ((m->flags & kGmoMaterialAmbientGiven) == 0) m->colours[kGmoAmbient] = m->colours[kGmoDiffuse];
  // A pass of the material's own is added only if its colour contributes and no layer preset has
  // claimed it. Diffuse and reflection are judged by alpha, emission by its colour bytes, so
  // opaque black emission adds none.
  if ((m->colours[kGmoDiffuse] >> 24) != 0 && (m->flags & 0x1) == 0) m->flags |= kGmoMaterialBasePass;
  if ((m->colours[kGmoEmission] & 0xFFFFFF) != 0 && (m->flags & 0x4) == 0) m->flags |= kGmoMaterialEmissionPass;
  if ((m->colours[kGmoReflection] >> 24) != 0 && (m->flags & 0x10) == 0) m->flags |= kGmoMaterialReflectionPass;
  // Searches from the back, so only the last layer with preset 0x82 takes on the ambient and
  // specular sources, each of them 0 when another preset's flag already covers it.
  for (int32_t i = m->layer_count - 1; i >= 0; --i) {
    GmoLayer* layer = m->layers[i];
    if (layer->preset != kPresetBase) continue;
    layer->ambient_source = (m->flags & 0x8) != 0 ? 0 : 4;
    layer->specular_source = (m->flags & 0x2) != 0 ? 0 : 2;
    break;
  }
}

// The loaded state: a copy of the record sharing the layers.
bool make_rest(GmoMaterial* m) {
  auto* rest = static_cast<GmoMaterial*>(gmo_alloc_zero(sizeof(GmoMaterial)));
  if (rest == nullptr) return false;
  memcpy(rest, m, sizeof *rest);
  rest->link = GmoLink{};
  rest->rest = nullptr;
  rest->refs = 1;
  // Both records now point to the same layers, so each layer needs one more reference or releasing
  // one record would free them under the other.
  for (int32_t i = 0; i < rest->layer_count; ++i) ++rest->layers[i]->refs;
  m->rest = rest;
  return true;
}

}  // namespace

// Returns null for a number outside the table.
const GmoPreset* gmo_preset(uint32_t preset) {
  const uint32_t index = preset - kPresetBase;
  return index < sizeof kPresets / sizeof kPresets[0] ? &kPresets[index] : nullptr;
}

GmoMaterial* gmo_load_material(const GmoChunkView& chunk) {
  auto* material = static_cast<GmoMaterial*>(gmo_alloc_zero(sizeof(GmoMaterial)));
  if (material == nullptr) return nullptr;
  defaults(material);
  bool ok = true;
  GmoChildWalk walk = gmo_children(chunk);
  GmoChunkView child;
  while (ok && gmo_next_child(&walk, &child)) ok = apply(material, child);
  if (ok && !walk.bad) {
    // Has to run before make_rest, so that the copy includes the derived colours and pass flags.
    finish(material);
    ok = make_rest(material);
  } else {
    ok = false;
  }
  if (!ok) {
    // Releases the layers added so far together with the material.
    gmo_release_material(material);
    return nullptr;
  }
  return material;
}
