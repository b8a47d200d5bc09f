/*
 * Decides whether an attacker's combo is still alive and, once it is not, scores it and zeroes the
 * counts. Without a target the combo ends at once; otherwise the victim's state and ChrKeepsCombo
 * decide.
 */
#include "battle/chr_combo.h"

#include "battle/btl_score.h"
#include "fighters/chr_keeps_combo.h"

namespace {

constexpr uint32_t kComboDropped = 0x100000;  // +540

FighterObject* object_at(uint32_t address) { return reinterpret_cast<FighterObject*>(address); }

// The victim's state that leaves the combo to the hit reactions: held in a reaction on the
// ground, launched, or in the stun +560 0x4000.
bool victim_held(const FighterObject* v) {
  const uint32_t w532 = v->status[kFighterStatus532];
  // 0x100008 needs both of its bits set, while either bit of 0x600000 is enough.
  return (w532 & 0x100008) == 0x100008 || (w532 & 0x600000) != 0 || (v->status[kFighterStatus560] & 0x4000) != 0;
}

}  // namespace

extern "C" {

void ChrComboCheck(FighterObject* f) {
  if (f == nullptr) return;
  FighterObject* v = object_at(f->target);
  if (v == nullptr) {
    ChrEndCombo(f, nullptr);
    return;
  }
  if (victim_held(v)) {
    // A held victim does not end the combo here: the counts stay and only the dropped mark is set,
    // which ChrEndCombo later removes.
    if (f->combo_hits > 0 && ChrKeepsCombo(v) == 0) f->status[kFighterStatus540] |= kComboDropped;
    return;
  }
  if (ChrKeepsCombo(v) == 0) ChrEndCombo(f, v);
}

void ChrEndCombo(FighterObject* f, FighterObject* v) {
  if (f == nullptr) return;
  f->status[kFighterStatus540] &= ~kComboDropped;
  f->status[kFighterStatus552] &= ~0x800000u;
  f->status[kFighterStatus560] &= ~0x1000u;
  // The bonus comes before the zeroing because it is handed only the fighter, whose combo_hits
  // would already be 0.
  BtlComboBonus(f);
  f->combo_hits = 0;
  f->combo_timer = 0;
  f->second_combo_count = 0;
  f->combo_damage_dealt = 0;
  if (FighterObject* partner = object_at(f->partner)) {
    partner->combo_hits = 0;
    partner->combo_damage_dealt = 0;
  }
  f->combo_scale = 1.0f;
  f->combo_gauge_rate = 1.0f;
  if (v != nullptr) {
    v->combo_taken[0] = v->combo_taken[1] = v->combo_taken[2] = 0;
    v->combo_damage_taken = 0;
  }
}

}  // extern "C"
