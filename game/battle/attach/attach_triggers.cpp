/*
 * Lets active attachment slots answer battle events. AttachTriggerCheck resolves both fighters to
 * their owners, then fires the first slot that matches the event bits and whose cost the owner can
 * pay. AttachHitProperties instead lets all matching slots add their bit to the reaction word, at
 * no cost. Both depend on the active bit that the slot timers set, and both count a use for a slot
 * that answers.
 */
#include "battle/attach/attach_triggers.h"

#include "battle/attach/attach_context.h"
#include "battle/attach/attach_fire.h"
#include "battle/attach/attach_mark.h"
#include "battle/battle_defeat.h"
#include "battle/btl_gauge.h"
#include "battle/btl_vitals.h"
#include "fighters/chr_status.h"

namespace {

constexpr uint32_t kGaugeScaledCost = 4;
// Property byte +5 and the reaction bit it adds.
constexpr uint32_t kPropertyBits[] = {0x40000, 0x800, 0x80000, 0x20000, 0x4000, 0x8000};

AttachEvalContext context_of(AttachEquipment* e, AttachSlot* slot, const AttachMaterial* m, FighterObject* owner,
                             FighterObject* other, const void* hit_record) {
  AttachEvalContext c{};
  c.equipment = e;
  c.slot = slot;
  c.material = m;
  c.owner = owner;
  c.other = other;
  c.hit_record = hit_record;
  return c;
}

// Whether the owner can pay the material's cost; paid when it can.
bool pay(FighterObject* owner, const AttachMaterial* m, uint32_t bits) {
  const bool boost = ChrInBoostMode(owner) != 0;
  float life, gauge = 0.0f;
  if ((bits & kGaugeScaledCost) != 0) {
    const float g = BtlGetGauge(owner) / 1.5f;
    if (boost || g >= 1.0f) return false;
    // The emptier the gauge, the dearer in life: gauge 0.75 gives g = 0.5, so level 2 costs 0.5 *
    // 0.1 * 500 * 2 = 50. A full 1.5 gauge was refused above.
    life = (1.0f - g) * 0.1f * 500.0f * static_cast<float>(m->levels[1]);
    if (life < 10.0f) life = 10.0f;
  } else {
    life = 500.0f * static_cast<float>(m->levels[1]) / 10.0f;
    // Level 4 costs 0.375 * 4 / 10 = 0.15 gauge; in boost mode only the life part is charged.
    if (!boost) gauge = 0.375f * static_cast<float>(m->levels[2]) / 10.0f;
  }
  const int32_t cost = static_cast<int32_t>(life);
  if (life > 0.0f) {
    // The cost is added on trial so that BtlIsDefeated judges the result by its own rules, then
    // taken back; a cost that would defeat the owner is refused.
    BtlAddPendingDamage(owner, cost);
    const bool defeats = BtlIsDefeated(owner) != 0;
    BtlAddPendingDamage(owner, -cost);
    if (defeats) return false;
  }
  if (gauge > 0.0f && BtlGetGauge(owner) < gauge) return false;
  BtlAddPendingDamage(owner, cost);
  BtlAddGauge(owner, -gauge);
  return true;
}

int32_t trigger(FighterObject* owner, FighterObject* other, const void* hit_record, uint32_t bits) {
  AttachEquipment* e = AttachPlayerEquipment(owner->player);
  if (e == nullptr) return 0;
  for (AttachSlot& slot : e->slots) {
    const AttachMaterial* m = AttachGetMaterial(slot.material);
    if ((slot.state & kAttachActive) == 0 || slot.material == 0 || m == nullptr || AttachCanFire(m, &slot) == 0) continue;
    const AttachEvalContext c = context_of(e, &slot, m, owner, other, hit_record);
    if (AttachCheckConditions(&c, 4) == 0 || AttachHasEventCondition(other, &c) != 0) continue;
    if ((m->condition_flags & kAttachTrigger) == 0 || (m->effect_flags & kAttachOnHit) != 0 ||
        (m->effect_flags & bits) == 0)
      continue;
    const bool spent = (slot.state & kAttachSpent) != 0;
    // A slot the owner cannot pay for is passed over, so a later, cheaper one may still fire.
    if (!spent && !pay(owner, m, bits)) continue;
    AttachCountUse(&slot);
    // A spent slot still ends the search and counts a use, but nothing is charged.
    if (spent) return 2;
    if ((m->effect_flags & kAttachOnce) != 0) slot.state |= kAttachSpent;
    return 1;
  }
  return 0;
}

}  // namespace

extern "C" {

int32_t AttachTriggerCheck(FighterObject* fighter, FighterObject* other, const void* hit_record, uint32_t bits,
                           int32_t) {
  FighterObject* owner = AttachOwnerOf(fighter);
  FighterObject* rival = AttachOwnerOf(other);
  // A null other is allowed and reaches the conditions as null; one that is given but has no owner
  // is not.
  if (owner == nullptr || (other != nullptr && rival == nullptr)) return 0;
  return trigger(owner, rival, hit_record, bits);
}

uint32_t AttachHitProperties(FighterObject* attacker, FighterObject* defender, const void* hit_record, uint32_t word,
                             int32_t) {
  if (attacker == nullptr || defender == nullptr || AttachIsSubObject(defender)) return 0;
  FighterObject* owner = AttachOwnerOf(attacker);
  AttachEquipment* e = owner != nullptr ? AttachPlayerEquipment(owner->player) : nullptr;
  if (e == nullptr) return word;
  AttachMark mark(owner, 1);
  uint32_t out = word;
  for (AttachSlot& slot : e->slots) {
    const AttachMaterial* m = AttachGetMaterial(slot.material);
    if ((slot.state & kAttachActive) == 0 || slot.material == 0 || m == nullptr || AttachCanFire(m, &slot) == 0) continue;
    AttachEvalContext c = context_of(e, &slot, m, owner, defender, hit_record);
    // Conditions see the incoming word, not out, so bits added by earlier slots cannot influence
    // later ones.
    c.reaction = word;
    c.event_p = c.event_q = 1;
    if (AttachCheckConditions(&c, 1) == 0 || (m->condition_flags & kAttachTrigger) != 0 ||
        AttachCheckEvent(&c, 1) == 0 || (m->effect_flags & kAttachOnHit) != 0 ||
        (m->effect_flags & kAttachProperty) == 0)
      continue;
    // Here the level byte of channel 5 is an index, not a strength: 0 adds 0x40000, 3 adds
    // 0x20000. Other values add nothing and count no use.
    const int32_t kind = m->levels[5];
    if (kind < 0 || kind > 5) continue;
    out |= kPropertyBits[kind];
    AttachCountUse(&slot);
  }
  return out;
}

}  // extern "C"
