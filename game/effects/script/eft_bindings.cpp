// Material bindings: building a template from a model, copying it onto an instance's models,
// reserving sub-models and giving them back, and freeing the records.
#include "effects/script/eft_bindings.h"

#include "effects/system/effect_system.h"
#include "render3d/gmo/gmo_draw.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

namespace {

// Bits of four different words: kTag of a model part's tags, kPart of a binding part's flags, kSub
// of a model instance's flags, kNode of a node state's flags. Equal numbers in different groups
// are unrelated.
enum : uint32_t {
  kTagFlagged = 0x1,
  kTagSlot = 0x2,
  kTagDrawBits = 0x4,
  kTagLayer = 0x8,
  kPartLayered = 0x1,
  kSubKept = 0x10001,
  kSubReserved = 0x20000,
  kSubShown = 0x10,
  kNodeRootMark = 0x2000000,
  kNodeCleared = 0x8000002,
  kPartDrawBits = 0x7E00,
};

ItemPool* pool(int row) { return GameEffects.pools[row]; }

// A zeroed item of the pool in that row, or null when the pool is missing or empty. Callers rely
// on the zeroes: counts start at 0 and pointer arrays empty.
template <typename T>
T* take(int row) {
  auto* item = static_cast<T*>(pool(row) != nullptr ? ItemPoolGet(pool(row)) : nullptr);
  if (item != nullptr) memset(item, 0, sizeof *item);
  return item;
}

// Channels go back first, because only the part knows where they are. The materials they point at
// belong to the model and are left alone.
void free_part(EftBindPart* part) {
  for (int32_t j = 0; j < part->channel_count; ++j) ItemPoolPut(pool(kEftPoolScriptChannels), part->channels[j]);
  ItemPoolPut(pool(kEftPoolScriptParts), part);
}

uint32_t bit_if(uint32_t tags, uint32_t bit, uint32_t value) { return (tags & bit) != 0 ? value : 0; }

// The model part's draw attributes as part flag bits.
uint32_t draw_bits(uint32_t tags) {
  // Three tag groups each set a marker bit and a two-bit field, at bits 9, 11 and 13. Tags 0x280
  // give 0x40 | 3 << 9 = 0x640, and 0x20 gives 0x80 | 2 << 11 = 0x1080. In the last two groups the
  // lowest tag wins if several are set.
  uint32_t bits = 0;
  if ((tags & 0x780) != 0) bits |= 0x40 | ((bit_if(tags, 0x80, 1) | bit_if(tags, 0x200, 2)) << 9);
  if ((tags & 0x70) != 0) bits |= 0x80 | (((tags & 0x10) != 0 ? 1u : (tags & 0x20) != 0 ? 2u : 3u) << 11);
  if ((tags & 0x2800) != 0) bits |= 0x100 | (((tags & 0x800) != 0 ? 1u : 2u) << 13);
  return bits;
}

// A channel per distinct material of the part's meshes, up to 12; false when the pool ran dry.
bool add_channels(EftBindPart* part, const GmoModel* gmo, const GmoPart* gp) {
  for (int m = 0; m < GmoPartGetMeshCount(gp); ++m) {
    GmoMaterial* material = GmoGetMaterial(gmo, GmoPartGetMesh(gp, m)->material);
    bool known = false;
    for (int32_t j = 0; j < part->channel_count; ++j) known |= part->channels[j]->material == material;
    // Materials past the limit are skipped without failing, so true does not mean that every
    // material has a channel.
    if (known || part->channel_count >= kEftBindChannels) continue;
    auto* ch = take<EftBindChannel>(kEftPoolScriptChannels);
    // The channels made so far stay on the part, for the caller to give back with free_part.
    if (ch == nullptr) return false;
    ch->flags = 1;
    ch->material = material;
    ch->material_words[0] = GmoMaterialGetDiffuse(material);
    ch->material_words[1] = GmoMaterialGetSpecular(material);
    ch->material_words[2] = GmoMaterialGetAmbient(material);
    ch->colour = 0xFFFFFFFFu;
    part->channels[part->channel_count++] = ch;
  }
  return true;
}

// The part's slot and flags from the model part's flag word; -1 for a slot beyond the array.
int32_t place_part(EftBinding* b, EftBindPart* part, uint32_t tags) {
  // A part goes to the slot numbered by the current count unless its tags name another: tags
  // 0x00050003 ask for slot 5.
  int32_t slot = b->part_count;
  if ((b->flags & kEftBindNoPartFlags) == 0 && (tags & kTagFlagged) != 0) {
    b->flags |= kEftBindUsesPartFlags;
    if ((tags & kTagSlot) != 0) slot = static_cast<int32_t>((tags >> 16) & 0xFF);
    if ((tags & kTagDrawBits) != 0) part->flags |= draw_bits(tags);
    if ((tags & kTagLayer) != 0) {
      // The layer sits in bits 1 to 5 of the part's flags, and the binding keeps the highest one
      // seen. Layers 3, 7 and 5 in turn leave 7 there.
      const uint32_t layer = (tags >> 24) & 0x1F;
      part->flags |= kPartLayered | (layer << 1);
      const uint32_t highest = (b->flags & kEftBindLayerMask) >> 4;
      if (layer > highest) b->flags = (b->flags & ~static_cast<uint32_t>(kEftBindLayerMask)) | (layer << 4);
      b->flags |= kEftBindUsesPartFlags;
    }
  }
  // A taken slot also gives -1, so the first part to claim a slot keeps it.
  return slot < kEftBindParts && b->parts[slot] == nullptr ? slot : -1;
}

// Sets kEftBindUniform only when all parts have the same non-zero draw bits: 0x200 twice passes,
// while 0x200 with 0x400, or a part with none, does not. A binding without parts is not marked.
void mark_uniform(EftBinding* b) {
  if ((b->flags & kEftBindUniformAsk) == 0) return;
  uint32_t bits = 0;
  for (EftBindPart* part : b->parts) {
    if (part == nullptr) continue;
    if ((part->flags & kPartDrawBits) == 0 || (bits != 0 && (part->flags & kPartDrawBits) != bits)) return;
    bits = part->flags & kPartDrawBits;
  }
  if (bits != 0) b->flags |= kEftBindUniform;
}

// A material's position in its model, which lets copy_template find the counterpart in another
// model.
int32_t material_index(const GmoModel* gmo, const GmoMaterial* material) {
  for (int k = 0; k < GmoGetMaterialCount(gmo); ++k) {
    if (GmoGetMaterial(gmo, k) == material) return k;
  }
  return -1;
}

// Binding b a copy of the template on b's own model; false when a pool ran dry.
bool copy_template(EftBinding* b, const EftBinding* t) {
  ModelInstance* model = b->model;
  // The template's two lowest flag bits are not taken over.
  b->flags = t->flags & ~3u;
  model->flags |= kSubShown;
  b->part_count = t->part_count;
  for (int32_t i = 0; i < kEftBindParts; ++i) {
    const EftBindPart* from = t->parts[i];
    // Parts keep their slot numbers, so gaps in the template stay gaps in the copy.
    if (from == nullptr) continue;
    auto* part = take<EftBindPart>(kEftPoolScriptParts);
    if (part == nullptr) return false;
    // Attached before its channels are filled, so that if the pool runs dry halfway, everything
    // taken can still be reached from b and returned by EftBindingClear.
    b->parts[i] = part;
    part->flags = from->flags;
    part->index = from->index;
    // Without this tag place_part ignores the part's slot, draw and layer tags, should a binding
    // later be built from this model.
    if (model->parts != nullptr && from->index < model->part_count) model->parts[from->index].tags &= ~kTagFlagged;
    for (int32_t j = 0; j < from->channel_count; ++j) {
      const EftBindChannel* src = from->channels[j];
      auto* ch = take<EftBindChannel>(kEftPoolScriptChannels);
      if (ch == nullptr) return false;
      ch->flags = 1;
      // The channel must point into b's own model, so the material is looked up there by the index
      // it has in the template's model. The colour words below still come from the template.
      ch->material = GmoGetMaterial(model->model, material_index(t->model->model, src->material));
      memcpy(ch->material_words, src->material_words, sizeof ch->material_words);
      ch->attached = src->attached;
      ch->copied = src->copied;
      ch->colour = 0xFFFFFFFFu;
      // take left these at 0, so the factors that should start at 1 are set by hand.
      ch->scale[0] = ch->scale[1] = 1.0f;
      ch->more[1] = ch->more[2] = 1.0f;
      part->channels[part->channel_count++] = ch;
    }
  }
  memset(b->player, 0, sizeof b->player);
  memset(&b->colour_clock, 0, sizeof b->colour_clock);
  b->texture_clock = EftClock{kEftClockLoop, 0.0f, 600.0f, 1.0f, 1.0f};
  return true;
}

// Only marks the instance as ending and clears three program registers of its first thread;
// nothing is freed here.
void end_instance(EftScript* instance) {
  instance->state = kEftScriptEnding;
  EftScriptThread* t = instance->threads[0];
  t->r[kEftPc] = t->r[kEftDrawProgram] = t->r[kEftSignalProgram] = 0;
}

}  // namespace

extern "C" {

EftBindChannel* EftBindChannelOf(EftBinding* b, int32_t p, int32_t c) {
  // An index out of range falls back to 0, for the channel below as well, so null comes back only
  // for an empty slot or a part without channels.
  EftBindPart* part = b->parts[p >= 0 && p < kEftBindParts ? p : 0];
  if (part == nullptr || part->channel_count == 0) return nullptr;
  return part->channels[c >= 0 && c < part->channel_count ? c : 0];
}

void EftBindingClear(EftBinding* b) {
  for (EftBindPart*& part : b->parts) {
    if (part != nullptr) free_part(part);
    // Clearing the slot makes a second call harmless and lets place_part use it again. Flags and
    // model are kept, which EftBindLike needs when it refills the binding.
    part = nullptr;
  }
  b->part_count = 0;
}

void EftBindingFree(EftBinding* b) {
  EftBindingClear(b);
  ItemPoolPut(pool(kEftPoolScriptBindings), b);
}

EftBinding* EftBindingBuild(ModelInstance* model, int32_t use_part_flags) {
  auto* b = take<EftBinding>(kEftPoolScriptBindings);
  if (b == nullptr) {
    sdk_game_line("effect binding pool empty");
    return nullptr;
  }
  // Only the low byte of use_part_flags counts: 0x100 is the same as 0.
  b->flags = kEftBindBuilt | ((use_part_flags & 0xFF) == 0 ? kEftBindNoPartFlags : 0u);
  // Equal model and source mean that no sub-model is reserved; EftScriptReleaseModels relies on
  // this.
  b->model = b->source = model;
  model->flags |= kSubShown;
  const GmoModel* gmo = model->model;
  for (int32_t i = 0; i < GmoGetPartCount(gmo); ++i) {
    const GmoPart* gp = GmoGetPart(gmo, i);
    if (GmoPartGetMeshCount(gp) == 0) continue;
    auto* part = take<EftBindPart>(kEftPoolScriptParts);
    // An empty pool ends the build but not the binding: the parts placed so far are kept and
    // returned.
    if (part == nullptr) break;
    const bool whole = add_channels(part, gmo, gp);
    const uint32_t tags = model->parts != nullptr && i < model->part_count ? model->parts[i].tags : 0;
    const int32_t slot = whole ? place_part(b, part, tags) : -1;
    // The part is in no slot yet, so it has to be returned here. A refused slot costs just this
    // part, while a pool that ran dry stops the loop.
    if (slot < 0) {
      free_part(part);
      if (!whole) break;
      continue;
    }
    // The number in the model, which differs from the slot when meshless parts were skipped or the
    // tags chose a slot.
    part->index = static_cast<uint16_t>(i);
    b->parts[slot] = part;
    ++b->part_count;
  }
  mark_uniform(b);
  return b;
}

// Refills each binding that has a model from the template. If a pool runs dry, the instance is set
// to end and 0 returned; it still exists, and bindings already done keep their copies.
int EftBindLike(EftScript* instance, const EftBinding* tmpl) {
  for (int32_t i = 0; i < instance->binding_count; ++i) {
    EftBinding* b = instance->bindings[i];
    if (b->model == nullptr) continue;
    EftBindingClear(b);
    if (!copy_template(b, tmpl)) {
      end_instance(instance);
      return 0;
    }
  }
  return 1;
}

ModelInstance* EftReserveSubModel(ModelInstance* model) {
  ModelInstance* sub = MdlGetAttached(model, -1);
  if (sub == nullptr || sub == model) return nullptr;
  for (int32_t n = 0; n < model->node_count; ++n) {
    auto* from = reinterpret_cast<ModelNode*>(MdlNodeState(model, n));
    auto* to = reinterpret_cast<ModelNode*>(MdlNodeState(sub, n));
    // Nodes missing in either model are passed over.
    if (from == nullptr || to == nullptr) continue;
    // Copied first, so that the root mark and the cleared bits below apply on top of the source's
    // flags.
    to->flags = from->flags;
    // Position, scale, angles and direction get fixed starting values; only the matrix comes from
    // the source node.
    const float vectors[4][4] = {{0, 0, 0, 1}, {1, 1, 1, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}};
    memcpy(to->position, vectors[0], 16);
    memcpy(to->scale, vectors[1], 16);
    memcpy(to->angles, vectors[2], 16);
    memcpy(to->direction, vectors[3], 16);
    memcpy(to->matrix, from->matrix, sizeof to->matrix);
    if (n == 0) to->flags |= kNodeRootMark;
    to->flags &= ~kNodeCleared;
  }
  // Of the sub-model's former flags only those in kSubKept survive.
  sub->flags = (sub->flags & kSubKept) | kSubReserved | kSubShown;
  return sub;
}

// The sub-model is hidden and no longer reserved, but not freed; it still belongs to its model.
void EftReleaseSubModel(ModelInstance* sub) { sub->flags = (sub->flags & ~kSubReserved) | kMdlHidden; }

void EftScriptReleaseModels(EftScript* instance) {
  for (int32_t i = 0; i < instance->binding_count; ++i) {
    EftBinding* b = instance->bindings[i];
    // A binding on the caller's own model has source equal to model and is skipped, so that model
    // is not hidden.
    if (b->model != nullptr && b->model != b->source) EftReleaseSubModel(b->model);
  }
}

int EftBindSubModel(EftScript* instance, int32_t index, ModelInstance* model, const EftBinding* tmpl) {
  // This 0 leaves the instance as it was; the one at the end means it has been freed and must not
  // be used again.
  if (index < 0 || index >= instance->binding_count) return 0;
  EftBinding* b = instance->bindings[index];
  ModelInstance* sub = EftReserveSubModel(model);
  if (sub != nullptr) {
    // Set before the copy, which works on b->model; on failure EftScriptReleaseModels then finds
    // the new sub-model too.
    b->model = sub;
    b->source = model;
    EftBindingClear(b);
    if (copy_template(b, tmpl)) return 1;
  }
  EftScriptReleaseModels(instance);
  EftScriptFree(instance);
  return 0;
}

EftScript* EftScriptStartBound(ModelInstance* model, int32_t n, int32_t c, int32_t k, int list) {
  if (c < 0 || c > kEftScriptBindings) return nullptr;
  // With c = 0 nothing is reserved, and the single binding gets the caller's model from this first
  // entry.
  ModelInstance* subs[kEftScriptBindings] = {model};
  // Sub-models are reserved before the script starts, so a shortage never leaves a half-bound
  // instance. If c is 3 and the second reservation fails, reserved is 1, no script is started and
  // only subs[0] is given back.
  int32_t reserved = 0;
  while (reserved < c && (subs[reserved] = EftReserveSubModel(model)) != nullptr) ++reserved;
  EftScript* instance = reserved == c ? EftScriptStart(n, c > 0 ? c : 1, k, list) : nullptr;
  if (instance == nullptr) {
    for (int32_t i = 0; i < reserved; ++i) EftReleaseSubModel(subs[i]);
    return nullptr;
  }
  // Only the models are set here; the parts and channels come from a template, through
  // EftBindLike.
  for (int32_t i = 0; i < instance->binding_count; ++i) {
    instance->bindings[i]->model = subs[i];
    instance->bindings[i]->source = model;
  }
  return instance;
}

}  // extern "C"
