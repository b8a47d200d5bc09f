// Opcode 15: the materials of the instance's bound models through their channels: packed
// colours and texture values, the apply pass writing them into the GMO materials, texture
// replacement, and the texture and colour clocks.
#include "battle/battle_state.h"
#include "core/spine/pause.h"
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_ops.h"
#include "effects/system/eft_res_sets.h"
#include "files/res_cache.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/keyframe/keyframe_files.h"
#include "render3d/model/model_instance.h"

namespace {

// Changes materials in two stages. The channel rows record values in a binding's channels and
// raise change flags there; the apply row, sub-code 0, then copies flagged values into the
// material's colours, its first layer and the model's texture table. Once texture_advance has
// marked the texture clock, apply takes transforms from the model's texture motion instead of the
// channel. The colour clock has its own set-up, advance and apply rows, which work beside the
// channel rows.
enum : uint32_t {
  kColourChanged = 0x2,
  kTransformChanged = 0x8,
  kTransformOff = 0x10,
  kTextureReplaced = 0x20,
  // Puts back the colours in the channel's material_words, but yields to kColourChanged when both
  // bits are set.
  kRestoreColour = 0x800,
  // Belongs to the layer's flags, unlike the bits above, which are the channel's.
  kLayerTransformSet = 0x1,
  kRuleEffectsOff = 0x20000000,
};

// Bindings without a model are passed on too, so a callback that reaches through binding->model
// has to test it first, as apply does.
template <typename Fn>
void each_binding(const EftOp& op, int32_t b, Fn fn) {
  EftEachBinding(op.instance, b, fn);
}

template <typename Fn>
void each_channel(EftBinding* binding, Fn fn) {
  for (int32_t p = 0; p < kEftBindParts; ++p) {
    EftBindPart* part = binding->parts[p];
    // An empty part is skipped but keeps its number, because p and c are also the indices by which
    // texture motion is looked up.
    if (part == nullptr) continue;
    for (int32_t c = 0; c < part->channel_count; ++c) fn(p, c, part->channels[c]);
  }
}

// The byte index wraps at 4 and the value is cut to 8 bits: colour 0x11223344 with k = 1 and value
// 0x1FF becomes 0x1122FF44.
void set_byte(EftBindChannel* ch, uint32_t k, uint32_t value) {
  const uint32_t shift = 8 * (k & 3);
  ch->colour = (ch->colour & ~(0xFFu << shift)) | ((value & 0xFF) << shift);
  ch->flags |= kColourChanged;
}

void set_colour(EftBindChannel* ch, uint32_t colour) {
  ch->colour = colour;
  ch->flags |= kColourChanged;
}

// The five texture values in record order: first value, scale u, v, offset u, v.
float* texture_values(EftBindChannel* ch) { return &ch->first; }

void set_texture_value(EftBindChannel* ch, uint32_t k, float value) {
  // k is unsigned, so a negative script word is also rejected here, and the flag stays as it was.
  if (k > 4) return;
  // Indexing from `first` relies on the scale and offset floats following it without a gap. One
  // flag covers all five values, so setting a single one makes the apply pass write the channel's
  // whole scale and offset.
  texture_values(ch)[k] = value;
  ch->flags |= kTransformChanged;
}

// Gates the advance rows alone. The apply rows do not ask, so materials keep being written from
// the stopped clocks during a pause.
bool clocks_run(const EftOp& op) {
  return GamePause.value != 1 && (GameBattle.battle_flags & kRuleEffectsOff) == 0 &&
         EftScriptHeld(op.instance->owner, op.instance->flags) == 0 &&
         EftScriptHidden(op.instance->owner, op.instance->flags) == 0;
}

int32_t reg_b(const uint32_t* b) { return EftInt(b); }

// Channel words p, c of the binding, then the rest.
template <typename Fn>
uint32_t* on_channel(const EftOp& op, const uint32_t* b, uint32_t* words, Fn fn) {
  each_binding(op, reg_b(b), [&](EftBinding* binding) {
    // A channel the binding does not have is passed over without a fault.
    if (EftBindChannel* ch = EftBindChannelOf(binding, static_cast<int32_t>(words[0]), static_cast<int32_t>(words[1]))) {
      fn(ch);
    }
  });
  // Returned unmoved: each row adds its own length, the two channel words included.
  return words;
}

// Apply pass ---------------------------------------------------------------------------------

void apply_colour(EftBindChannel* ch) {
  uint32_t* colours = ch->material->colours;
  // The order has to match material_words, whose entries 0 to 2 are restored to these same slots.
  const int slots[3] = {kGmoDiffuse, kGmoSpecular, kGmoAmbient};
  for (int i = 0; i < 3; ++i) {
    // The flags are not cleared here, so a changed colour is written again on each apply until a
    // flag row clears the bit.
    if ((ch->flags & kColourChanged) != 0) colours[slots[i]] = ch->colour;
    else if ((ch->flags & kRestoreColour) != 0) colours[slots[i]] = ch->material_words[i];
  }
}

void apply_transform(const EftBinding* binding, int32_t p, int32_t c, EftBindChannel* ch, GmoLayer* layer) {
  if ((binding->texture_clock.flags & kEftClockAdvanced) == 0) {
    // Channel values are used only while the clock has not been advanced, and need the changed bit
    // set and the off bit clear.
    if ((ch->flags & kTransformOff) != 0 || (ch->flags & kTransformChanged) == 0) return;
    layer->flags |= kLayerTransformSet;
    layer->uv[0] = ch->offset[0];
    layer->uv[1] = ch->offset[1];
    layer->uv[2] = ch->scale[0];
    layer->uv[3] = ch->scale[1];
    return;
  }
  // From here the channel's own scale and offset are ignored, even when the model has no motion
  // data to replace them.
  const ResEntry* motion = binding->model->texture_motion;
  if (motion == nullptr || motion->data == nullptr) return;
  constexpr int kSlot[4] = {0, 1, 3, 2};  // offset u, offset v, scale v, scale u
  for (int32_t k = 0; k < 4; ++k) {
    float value = 0.0f;
    // A value the motion does not supply leaves that uv word as it stood.
    if (TuvValue(&value, motion->data, p, c, k, binding->texture_clock.time) == 0) continue;
    layer->flags |= kLayerTransformSet;
    layer->uv[kSlot[k]] = value;
  }
}

// False when a replaced texture's slot lies outside the model's texture table.
bool apply_channel(const EftBinding* binding, int32_t p, int32_t c, EftBindChannel* ch) {
  // A channel without a material counts as applied, so it does not fail the pass.
  if (ch->material == nullptr) return true;
  apply_colour(ch);
  GmoLayer* layer = ch->material->layer_count > 0 ? ch->material->layers[0] : nullptr;
  GmoModel* gmo = binding->model->model;
  if ((ch->flags & kTextureReplaced) != 0 && layer != nullptr) {
    // The low 12 bits of the layer's texture word are its slot: 0x2003 names slot 3.
    const auto slot = static_cast<int32_t>(static_cast<uint32_t>(layer->texture) & 0xFFF);
    if (gmo == nullptr || slot >= gmo->texture_count) return false;
    // The table belongs to the model, so other layers that use this slot change texture as well.
    gmo->textures[slot] = static_cast<GmoTexture*>(ch->texture);
  }
  if (layer != nullptr) apply_transform(binding, p, c, ch, layer);
  return true;
}

uint32_t* apply(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* next = EftOp1(op, &b);
  bool whole = true;
  each_binding(op, reg_b(b), [&](EftBinding* binding) {
    if (binding->model == nullptr) return;
    each_channel(binding, [&](int32_t p, int32_t c, EftBindChannel* ch) {
      // After the first failure the remaining channels are skipped, while what was already written
      // stays, including the failing channel's colours.
      whole = whole && apply_channel(binding, p, c, ch);
    });
  });
  if (whole) return next;
  // A failed pass records 0 and returns null in place of the next position.
  EftSetResult(op, 0);
  return nullptr;
}

// Channel rows -------------------------------------------------------------------------------

uint32_t* channel_flags(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  // Words 2 and 3 are the bits to set and to clear. Clearing comes last, so a bit in both ends up
  // clear: flags 0x2, set 0x8, clear 0xA give 0.
  on_channel(op, b, w, [w](EftBindChannel* ch) { ch->flags = (ch->flags | w[2]) & ~w[3]; });
  return w + 4;
}

uint32_t* colour_word(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  on_channel(op, b, w, [w](EftBindChannel* ch) { set_colour(ch, w[2]); });
  return w + 3;
}

uint32_t* colour_operands(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* p = nullptr;
  uint32_t* c = nullptr;
  uint32_t* e = nullptr;
  uint32_t* next = EftOpNext(op, &e, EftOp3(op, &b, &p, &c));
  each_binding(op, reg_b(b), [&](EftBinding* binding) {
    // Part and channel come from operands here, so on_channel, which reads them from the code
    // words, cannot be used.
    if (EftBindChannel* ch = EftBindChannelOf(binding, EftInt(p), EftInt(c))) set_colour(ch, *e);
  });
  return next;
}

uint32_t* byte_word(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  on_channel(op, b, w, [w](EftBindChannel* ch) { set_byte(ch, w[2], w[3]); });
  return w + 4;
}

uint32_t* byte_operand(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* v = nullptr;
  uint32_t* w = EftOp2(op, &b, &v);
  on_channel(op, b, w, [w, v](EftBindChannel* ch) { set_byte(ch, w[2], *v); });
  return w + 3;
}

uint32_t* texture_words(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  on_channel(op, b, w, [w](EftBindChannel* ch) {
    for (uint32_t k = 0; k < 5; ++k) set_texture_value(ch, k, EftFloat(w + 2 + k));
  });
  // Two channel words and five floats make seven.
  return w + 7;
}

uint32_t* texture_word(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  on_channel(op, b, w, [w](EftBindChannel* ch) { set_texture_value(ch, w[2], EftFloat(w + 3)); });
  return w + 4;
}

uint32_t* texture_operand(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* v = nullptr;
  uint32_t* w = EftOp2(op, &b, &v);
  on_channel(op, b, w, [w, v](EftBindChannel* ch) { set_texture_value(ch, w[2], EftFloat(v)); });
  return w + 3;
}

uint32_t* texture_lookup(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  on_channel(op, b, w, [w](EftBindChannel* ch) {
    TexDictItem* texture = EftResTexEntry(static_cast<int32_t>(w[2]), w[3], static_cast<int32_t>(w[4]));
    // A failed lookup keeps the earlier replacement and its flag. On success just the pointer is
    // stored, so the texture has to stay loaded while the channel refers to it.
    if (texture == nullptr) return;
    ch->texture = texture;
    ch->flags |= kTextureReplaced;
  });
  return w + 5;
}

uint32_t* vector_colour(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* v = nullptr;
  uint32_t* w = EftOp2(op, &b, &v);
  on_channel(op, b, w, [v](EftBindChannel* ch) {
    // Each float is truncated, then cut to its low byte: 200.9 gives 200, 256.0 gives 0 and -1.0
    // gives 255. Going through int32_t keeps negative values defined, which a direct cast to
    // unsigned would not.
    for (uint32_t k = 0; k < 4; ++k) set_byte(ch, k, static_cast<uint32_t>(static_cast<int32_t>(EftFloat(v + k))));
  });
  return w + 2;
}

// Every channel ------------------------------------------------------------------------------

template <typename Fn>
void every_channel(const EftOp& op, const uint32_t* b, Fn fn) {
  each_binding(op, reg_b(b), [&](EftBinding* binding) {
    each_channel(binding, [&](int32_t, int32_t, EftBindChannel* ch) { fn(ch); });
  });
}

uint32_t* all_colour_word(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  every_channel(op, b, [w](EftBindChannel* ch) { set_colour(ch, w[0]); });
  return w + 1;
}

uint32_t* all_colour_operand(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* next = EftOp2(op, &b, &c);
  every_channel(op, b, [c](EftBindChannel* ch) { set_colour(ch, *c); });
  return next;
}

uint32_t* all_byte_words(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  every_channel(op, b, [w](EftBindChannel* ch) { set_byte(ch, w[0], w[1]); });
  return w + 2;
}

uint32_t* all_byte_operand(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  every_channel(op, b, [w, c](EftBindChannel* ch) { set_byte(ch, w[0], *c); });
  return w + 1;
}

uint32_t* all_flags(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* w = EftOp1(op, &b);
  every_channel(op, b, [w](EftBindChannel* ch) { ch->flags = (ch->flags | w[0]) & ~w[1]; });
  return w + 2;
}

// Clocks -------------------------------------------------------------------------------------

uint32_t* skip_one(const EftOp& op) {
  uint32_t* x = nullptr;
  return EftOp1(op, &x);
}

uint32_t* texture_advance(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* next = EftOp1(op, &b);
  // The operand is decoded before this test so that a stopped clock still returns the right code
  // position.
  if (!clocks_run(op)) return next;
  each_binding(op, reg_b(b), [](EftBinding* binding) {
    // This bit switches apply_transform from the channel's values to the texture motion.
    binding->texture_clock.flags |= kEftClockAdvanced;
    EftClockAdvance(&binding->texture_clock);
  });
  return next;
}

uint32_t* colour_advance(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* next = EftOp1(op, &b);
  if (clocks_run(op)) each_binding(op, reg_b(b), [](EftBinding* binding) { EftClockStep(binding); });
  return next;
}

uint32_t* colour_apply(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* next = EftOp1(op, &b);
  each_binding(op, reg_b(b), [](EftBinding* binding) { EftClockApply(binding); });
  return next;
}

// B and C; the texture clock as the row's own value picks the field.
enum TexField { kTexTime, kTexStep, kTexLoop };

uint32_t* texture_set(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* next = EftOp2(op, &b, &c);
  each_binding(op, reg_b(b), [&](EftBinding* binding) {
    EftClock& clock = binding->texture_clock;
    switch (op.arg) {
      case kTexTime: {
        // The stored time is C less one step, held at 0 or above: C = 10 with step 1 stores 9, and
        // C = 0.5 stores 0. The step already in the clock is used, so a script that changes both
        // sets the step first.
        const float t = EftFloat(c) - clock.step;
        clock.time = t < 0.0f ? 0.0f : t;
        break;
      }
      case kTexStep: clock.step = EftFloat(c); break;
      default:
        clock.flags = *c != 0 ? clock.flags | kEftClockLoop : clock.flags & ~static_cast<uint32_t>(kEftClockLoop);
        break;
    }
  });
  return next;
}

uint32_t* texture_time(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* next = EftOp2(op, &b, &c);
  const int32_t i = EftInt(b);
  // B must be a plain index here, since one result can hold one clock; outside the range the
  // result is left unchanged.
  if (i >= 0 && i < op.instance->binding_count) {
    float time = op.instance->bindings[i]->texture_clock.time;
    int32_t bits;
    // The float's bits are handed over unconverted: 1.0f arrives as 0x3F800000.
    memcpy(&bits, &time, sizeof bits);
    EftSetResults(op, bits);
  }
  return next;
}

uint32_t* texture_bounds(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* lo = nullptr;
  uint32_t* hi = nullptr;
  uint32_t* next = EftOp3(op, &b, &lo, &hi);
  each_binding(op, reg_b(b), [&](EftBinding* binding) {
    binding->texture_clock.lower = EftFloat(lo);
    binding->texture_clock.upper = EftFloat(hi);
  });
  return next;
}

// The colour clock's rows, each only while the clock is not active: operands after B in the
// order loop, time, step, lower, upper as the row's own value lists them.
enum ColourSetup { kColourRun = 1, kColourBounds = 2, kColourTime = 3, kColourAll = 4 };

uint32_t* colour_setup(const EftOp& op) {
  uint32_t* b = nullptr;
  uint32_t* v[5] = {};
  // Operands after B, indexed by the row's value; entry 0 is filler because ColourSetup starts at
  // 1.
  const int counts[] = {0, 3, 2, 1, 5};
  const int n = counts[op.arg];
  uint32_t* next = EftOp2(op, &b, &v[0]);
  // All operands are decoded before any binding is looked at, so the returned position is right
  // even when each clock is active and nothing is set.
  for (int i = 1; i < n; ++i) next = EftOpNext(op, &v[i], next);
  each_binding(op, reg_b(b), [&](EftBinding* binding) {
    if (binding->colour_clock.active != 0) return;
    EftClock& c = binding->colour_clock.clock;
    if (op.arg == kColourRun || op.arg == kColourAll) {
      c.flags = *v[0] != 0 ? c.flags | kEftClockLoop : c.flags & ~static_cast<uint32_t>(kEftClockLoop);
      c.time = EftFloat(v[1]);
      c.step = EftFloat(v[2]);
    }
    if (op.arg == kColourBounds || op.arg == kColourAll) {
      // The full row carries loop, time and step first, which puts its bounds at 3 and 4; the
      // bounds row has them at 0 and 1.
      const int at = op.arg == kColourAll ? 3 : 0;
      c.lower = EftFloat(v[at]);
      c.upper = EftFloat(v[at + 1]);
    }
    // The time is stored as given, without the step that texture_set takes off.
    if (op.arg == kColourTime) c.time = EftFloat(v[0]);
  });
  return next;
}

// Sub-codes are written out because 6, 14, 15 and 24 have no row. The middle value matters to
// texture_set and colour_setup alone.
constexpr EftSubRow kMaterialRows[] = {
    {0, 0, apply},                {1, 0, channel_flags},         {2, 0, colour_word},
    {3, 0, colour_operands},      {4, 0, byte_word},             {5, 0, byte_operand},
    {7, 0, texture_words},        {8, 0, texture_word},          {9, 0, texture_operand},
    {10, 0, all_colour_word},     {11, 0, all_colour_operand},   {12, 0, all_byte_words},
    {13, 0, all_byte_operand},    {16, 0, skip_one},             {17, 0, texture_advance},
    {18, kTexTime, texture_set},  {19, 0, texture_time},         {20, 0, texture_bounds},
    {21, kTexStep, texture_set},  {22, kTexLoop, texture_set},   {23, 0, texture_lookup},
    {25, kColourRun, colour_setup}, {26, 0, colour_apply},       {27, 0, colour_advance},
    {28, kColourBounds, colour_setup}, {29, 0, all_flags},       {30, kColourTime, colour_setup},
    {31, kColourAll, colour_setup}, {32, 0, vector_colour},
};
constexpr EftSubTable kMaterialTable = EftSubTableOf(kMaterialRows);

}  // namespace

uint32_t* EftOpMaterial(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kMaterialTable, instance, thread, pc);
}
