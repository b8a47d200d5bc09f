/*
 * Puts a fighter's stop counters, combo totals taken, movement words and a few status bits back to
 * neutral. The companion entry point is a filter in front of the same reset. The pending hit-stop
 * is the one part that depends on other fighters, through a scan of the lower slots.
 */
#include "battle/chr_combat_reset.h"

#include "fighters/chr_slots.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kCompanion = 0x8, kRemoved = 0x80, kBeaten = 0x1000;  // +528
constexpr uint32_t kMovementBytes = 1416 - 1340;  // the movement words +1340 .. +1412

// An earlier main fighter still imposing its hit-stop keeps the pending words.
bool earlier_imposer(const FighterObject* f) {
  // For slot 2 this asks slots 0 and 1; slot 0 has nobody before it, so its pending words are
  // cleared.
  for (int32_t slot = 0; slot < f->slot && slot < kObjectSlots; ++slot) {
    const FighterObject* o = ChrGetBySlot(slot);
    if (o == nullptr) return false;
    if ((o->state_flags & (kRemoved | kCompanion | kBeaten)) == 0 && (o->hit_stop_flags & 1) != 0) return true;
  }
  return false;
}

}  // namespace

extern "C" {

void ChrResetCombatState(FighterObject* f) {
  if (f == nullptr) return;
  int32_t* const cleared[] = {&f->stop_counter, &f->stop_counter_b, &f->stop_delay, &f->second_stop, &f->second_stop_pending,
                     &f->second_stop_delay, &f->hit_stop, &f->imposed_hit_stop, &f->counter_1276,
                     &f->combo_taken[0], &f->combo_taken[1], &f->combo_taken[2], &f->combo_damage_taken};
  for (int32_t* w : cleared) *w = 0;
  // The clear runs on past speed_x, so those 76 bytes must stay contiguous in FighterObject.
  memset(&f->speed_x, 0, kMovementBytes);
  f->status[kFighterStatus548] = 0;
  f->position[1] = 0.0f;
  f->previous_position[1] = 0.0f;
  if (!earlier_imposer(f)) memset(f->pending_hit_stop, 0, sizeof f->pending_hit_stop);
  f->status[kFighterStatus532] = 1;
  f->status[kFighterStatus540] &= ~0x200020Cu;
  f->status[kFighterStatus560] &= ~0x1Au;
  f->landing_action = -1;
}

void ChrResetIfCompanion(FighterObject* fighter) {
  if (fighter != nullptr && (fighter->state_flags & kCompanion) != 0) ChrResetCombatState(fighter);
}

}  // extern "C"
