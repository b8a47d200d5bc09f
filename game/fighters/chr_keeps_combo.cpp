// Combo survival: the victim's status words decide, in order, whether the attacker's combo
// goes on (hit this frame, held by a holding attacker, stunned, launched or grounded).
#include "fighters/chr_keeps_combo.h"

#include "battle/battle_activity.h"
#include "fighters/chr_status.h"

namespace {

uint32_t word(const FighterObject* f, int32_t which) { return f->status[which]; }
bool has(const FighterObject* f, int32_t which, uint32_t bits) { return (word(f, which) & bits) != 0; }

constexpr uint32_t kHitThisFrame = 0x200, kInReaction = 0x100000, kKeepAlways = 0x2000000;

// The hit of this frame decides.
int32_t hit_this_frame(const FighterObject* v) {
  // A victim that could guard ends the combo even though it was hit this frame, once
  // combo_taken[1] is above 0.
  if (v->combo_taken[1] > 0 && ChrCanGuardState(v) != 0) return 0;
  // Outside a reaction, or without 0x10 in status 560, the hit counts at once; otherwise 0x20 of
  // status 556 decides.
  if (!has(v, kFighterStatus532, kInReaction) || !has(v, kFighterStatus560, 0x10)) return 1;
  return has(v, kFighterStatus556, 0x20) ? 1 : 0;
}

bool held_by_holder(const FighterObject* v) {
  const auto* holder = reinterpret_cast<const FighterObject*>(v->hold_link);
  return holder != nullptr && has(holder, kFighterStatus560, 0x20);
}

}  // namespace

extern "C" {

// Reads the status words without a null check, so the caller must pass a fighter. Bit 0x20000 wins
// over the later tests; after it, a 532 bit outside 0x112F refuses, so 0x8 alone passes and 0x10
// does not.
int32_t ChrCanGuardState(const FighterObject* d) {
  if (has(d, kFighterStatus532, 0x20000)) return 1;
  if ((word(d, kFighterStatus532) & ~0x112Fu) != 0) return 0;
  return has(d, kFighterStatus552, 0x10000100) ? 0 : 1;
}

// The first test that applies decides, so the order matters: a hit of this frame is settled before
// holds and reactions are looked at.
int32_t ChrKeepsCombo(const FighterObject* v) {
  if (v == nullptr) return 0;
  if (BtlIsActive(v, 1) == 0 || has(v, kFighterStatus532, kKeepAlways)) return 1;
  if (has(v, kFighterStatus540, kHitThisFrame)) return hit_this_frame(v);
  if (held_by_holder(v) && (has(v, kFighterStatus532, 0x18) || has(v, kFighterStatus540, 0x4))) return 1;
  if (!has(v, kFighterStatus532, kInReaction)) return 0;
  if (ChrStatusFlagsB(v, 0x4000) != 0) return 1;
  // The reaction bit 0x100000 is already known to be set here, so the last comparison really turns
  // on 0x8.
  const bool grounded = !has(v, kFighterStatus532, 0x600000) && !has(v, kFighterStatus560, 0x4000) &&
                        v->recovery_lock <= 0 && !has(v, kFighterStatus552, 0x4000000) &&
                        (word(v, kFighterStatus532) & 0x100008) == 0x100008;
  if (grounded) return 0;
  if (has(v, kFighterStatus560, 0x10)) return has(v, kFighterStatus556, 0x20) ? 1 : 0;
  const bool free_to_go = !has(v, kFighterStatus560, 0x4000) || has(v, kFighterStatus552, 0x2000000) ||
                          has(v, kFighterStatus548, 0x200000);
  return free_to_go ? 1 : 0;
}

}  // extern "C"
