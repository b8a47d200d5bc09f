// Part visibility and the presets: the common rule over one class, and the character layer
// read from the part preset rows.
#include "fighters/model_parts.h"

#include "fighters/part_presets.h"
#include "render3d/model/model_instance.h"

namespace {

// Shows and hides model parts by setting the hidden bit in their flags, picked by class bits and a
// code number. ModelPartApplyPreset lays down a common rule for a mode and then lets the
// character's layer, A for the main class or B for the second, write over it from the rows and
// rules tables. Later writes win, so the order of the steps decides the result. The entry points
// do nothing when there is no model or it has no part array.
ModelInstance* model_of(const FighterObject* f) {
  auto* model = reinterpret_cast<ModelInstance*>(f->model);
  return model != nullptr && model->parts != nullptr ? model : nullptr;
}

// Shows (or hides) the parts of the class whose code is one of the bits of `codes`.
void set_codes(ModelInstance* model, uint32_t part_class, uint32_t codes, bool show) {
  if (codes == 0) return;
  for (int32_t i = 0; i < model->part_count; ++i) {
    ModelPartRecord& part = model->parts[i];
    // The range test also guards the shift, and codes above 15 can't be reached through a bit set.
    if ((part.flags & part_class) == 0 || part.number < 0 || part.number > 15 || (codes & (1u << part.number)) == 0) continue;
    part.flags = show ? part.flags & ~kPartHidden : part.flags | kPartHidden;
  }
}

// For last = 3 this is 16 - 1 = 15, the bits of codes 0 to 3.
uint32_t codes_to(int32_t last) { return (2u << last) - 1; }

// The common rule over codes 0..last: the target code (1 for mode 0, 0 for mode 1, else the
// mode) shown, the others hidden; a mode outside 0..last changes nothing.
void common_rule(ModelInstance* model, uint32_t part_class, int32_t mode, int32_t last) {
  if (mode < 0 || mode > last) return;
  const int32_t target = mode == 0 ? 1 : mode == 1 ? 0 : mode;
  // Mode 2 with last 3 hides bits 0b1011 and shows 0b0100; mode 0 aims at code 1, so it hides
  // 0b1101 and shows 0b0010.
  set_codes(model, part_class, codes_to(last) & ~(1u << target), false);
  set_codes(model, part_class, 1u << target, true);
}

// The first matching rule wins, and a negative character ends the table.
uint8_t rule_kind(int32_t character, uint8_t layer, uint8_t step, uint8_t fallback) {
  for (const ChrPartRule* r = kGdPartRules; r->character >= 0; ++r) {
    if (r->character == character && r->layer == layer && r->step == step) return r->kind;
  }
  return fallback;
}

// The rows of the character's step for the mode; whether any row of the step exists.
bool apply_rows(const FighterObject* f, ModelInstance* model, uint8_t layer, uint8_t step, int32_t mode) {
  bool any = false;
  for (const ChrPartRow* r = kGdPartRows; r->character >= 0; ++r) {
    if (r->character != f->character || r->layer != layer || r->step != step) continue;
    // Set before mode and costume are compared, so a character with rows for the step counts as
    // handled even if none fits now.
    any = true;
    // A negative mode or costume in the row fits every value.
    if ((r->mode >= 0 && r->mode != mode) || (r->costume >= 0 && r->costume != f->costume)) continue;
    set_codes(model, r->part_class, r->show, true);
    // Hiding comes second, so a code in both sets ends up hidden.
    set_codes(model, r->part_class, r->hide, false);
  }
  return any;
}

// The result is a mode, not a code, and common_rule still exchanges 0 and 1. So kPartOne shows
// code 0, kPartZero shows code 1, and kPartSwap01 cancels the exchange: mode 0 becomes 1, which
// shows code 0.
int32_t remapped(const FighterObject* f, uint8_t kind, int32_t m) {
  switch (kind) {
    case kPartOne: return 1;
    case kPartKeep2: return m == 2 ? 2 : 1;
    case kPartKeep3: return m == 3 ? 3 : 1;
    case kPartSwap01: return m == 0 ? 1 : m == 1 ? 0 : m;
    case kPartReady1: return m == 0 && ChrPartReady(f) != 0 ? 1 : m;
    case kPartBits600: return (f->status[kFighterStatus532] & 0x600) != 0 ? 3 : m;
    case kPartZero: return 0;
    case kPartChar67: {
      // The flag alone makes ChrPartReady true, so mode 0 first becomes 1 here. The next test then
      // puts it back to 0 except in the four listed actions: with the flag set, action 64 gives 1
      // and action 10 gives 0.
      if (m == 0 && ChrPartReady(f) != 0) m = 1;
      const int32_t a = f->action;
      if (ChrPartFlag(f) != 0 && a != 64 && a != 65 && a != 66 && a != 72) m = 0;
      return a == 129 ? 0 : m;
    }
    default: return m;
  }
}

// Mode 1 counts as 0, and codes 0-5 follow the common rule up to mode 5.
void wide_rule(ModelInstance* model, uint32_t part_class, int32_t m) { common_rule(model, part_class, m == 1 ? 0 : m, 5); }

}  // namespace

extern "C" {

int32_t ModelPartIsShown(const FighterObject* f, int32_t code, uint32_t mask) {
  ModelInstance* model = model_of(f);
  if (model == nullptr) return 0;
  for (int32_t i = 0; i < model->part_count; ++i) {
    const ModelPartRecord& part = model->parts[i];
    // The first part with the code decides, even if others share it; no match counts as hidden.
    if ((part.flags & mask) != 0 && part.number == code) return (part.flags & kPartHidden) == 0 ? 1 : 0;
  }
  return 0;
}

void ModelPartShow(FighterObject* f, int32_t code, int32_t show, uint32_t mask, int32_t mode) {
  ModelInstance* model = model_of(f);
  if (model == nullptr) return;
  for (int32_t i = 0; i < model->part_count; ++i) {
    ModelPartRecord& part = model->parts[i];
    if ((part.flags & mask) == 0) continue;
    const bool shown = part.number == code && show != 0;
    // Mode 1 touches only the parts with the code. In any other mode the rest of the mask is
    // hidden as well, so with `show` 0 all of it goes.
    if (mode == 1 && part.number != code) continue;
    part.flags = shown ? part.flags & ~kPartHidden : part.flags | kPartHidden;
  }
}

void ModelPartApplyPreset(FighterObject* f, int32_t mode, uint32_t, int32_t second) {
  ModelInstance* model = model_of(f);
  if (model == nullptr) return;
  // Modes above 3 change nothing here but still reach the layer below, where kPartHide4 and layer
  // B's common rule use mode 4.
  common_rule(model, second != 0 ? kPresetSecondClass : kPresetMainClass, mode, 3);
  if (second != 0) {
    ModelPartPresetB(f, mode);
  } else {
    ModelPartPresetA(f, mode);
  }
}

void ModelPartPresetReset(FighterObject* f) {
  ModelPartApplyPreset(f, 0, 0, 1);
  ModelPartApplyPreset(f, 0, 0, 0);
}

void ModelPartPresetA(FighterObject* f, int32_t m) {
  ModelInstance* model = model_of(f);
  if (model == nullptr) return;
  // These rows see the mode as asked for, the finishing step the remapped one. Where that step
  // runs a common rule, it can overwrite what they set for main class codes.
  apply_rows(f, model, kPartLayerA, kPartSub, m);
  m = remapped(f, rule_kind(f->character, kPartLayerA, kPartRemap, kPartSame), m);
  switch (rule_kind(f->character, kPartLayerA, kPartFinish, kPartCommon)) {
    case kPartReadyCommon:
      // When not ready, the parts stay as the earlier steps left them.
      if (ChrPartReady(f) != 0) common_rule(model, kPresetMainClass, m, 3);
      return;
    // Modes 0 and 1 both show code 1 here, and codes 4 and 5 are covered too.
    case kPartWide70: wide_rule(model, kPresetMainClass, m); return;
    case kPartHide4:
      if (m == 4) {
        set_codes(model, kPresetMainClass, codes_to(3), false);
      } else {
        common_rule(model, kPresetMainClass, m, 3);
      }
      return;
    case kPartRows: apply_rows(f, model, kPartLayerA, kPartFinish, m); return;
    case kPartKindNone: return;
    default: common_rule(model, kPresetMainClass, m, 3); return;
  }
}

void ModelPartPresetB(FighterObject* f, int32_t m) {
  ModelInstance* model = model_of(f);
  if (model == nullptr) return;
  // Such rows replace the whole layer, including the remapping and the common rule below.
  if (apply_rows(f, model, kPartLayerB, kPartOnly, m)) return;
  m = remapped(f, rule_kind(f->character, kPartLayerB, kPartRemap, kPartSame), m);
  // Goes one code further than ModelPartApplyPreset's pass: mode 4 shows code 4 and hides 0 to 3,
  // and the lower modes hide code 4.
  common_rule(model, kPresetSecondClass, m, 4);
  switch (rule_kind(f->character, kPartLayerB, kPartAfter, kPartKindNone)) {
    case kPartWide70: wide_rule(model, kPresetSecondClass, m); return;
    case kPartRows: apply_rows(f, model, kPartLayerB, kPartAfter, m); return;
    default: return;
  }
}

int32_t ChrPartFlag(const FighterObject* f) { return (f->status[kFighterStatus540] & 0x2000000) != 0 ? 1 : 0; }

int32_t ChrPartReady(const FighterObject* f) {
  // The flag overrides both other conditions; without it, action 128 or either bit of 0x1002000 is
  // enough to say no.
  return ChrPartFlag(f) != 0 || (f->action != 128 && (f->status[kFighterStatus532] & 0x1002000) == 0) ? 1 : 0;
}

}  // extern "C"
