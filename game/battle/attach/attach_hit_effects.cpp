// The on-hit stat modifiers and the drains of life and gauge after an exchange.
#include "battle/attach/attach_context.h"
#include "battle/attach/attach_fire.h"
#include "battle/attach/attach_mark.h"
#include "battle/attach/attach_triggers.h"
#include "battle/battle_defeat.h"
#include "battle/battle_state.h"
#include "battle/btl_gauge.h"
#include "battle/btl_vitals.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "network/save_record.h"

namespace {

// The position is the stat number given to ChrAddStatMod and the value is the level channel read
// for it, so stat 1 takes channel 7 and stat 2 channel 6. The order matters.
constexpr int32_t kStatChannels[] = {5, 7, 6, 8, 11, 12, 13};
// Sides are seen from the fighter holding the material, not from the attacker.
constexpr uint32_t kOwnSide = 1, kOpponentSide = 2;
constexpr int32_t kRecoilGuardSet = 64;
constexpr uint32_t kLifeDrain = 8, kRecoil = 0x40, kDefenderDrain = 0x40000000, kGaugeSteal = 0x10, kGaugeBreak = 0x20;
// The rule runs' life drain: a kind-20 status slot's word, picked by the save's rule index.
constexpr int32_t kRuleMode = 3, kRuleKindWord = 8, kRuleIndexWord = 6, kDrainRule = 8, kDrainSlotKind = 20;
// The slot's size in 32-bit words, which bounds the index in rule_drain.
constexpr int32_t kDrainWordBase = 13, kSlotWords = sizeof(FighterStatusSlot) / 4;

// One exchange seen from one fighter: owner is the one whose equipment is evaluated, which can be
// the attacker or the defender.
struct Exchange {
  FighterObject* owner;
  FighterObject* other;
  const void* hit_record;
  uint32_t reaction;
  int32_t extra;
  int32_t p, q;
  int32_t word;
};

AttachEvalContext context_of(const Exchange& x, AttachEquipment* e, AttachSlot* slot, const AttachMaterial* m) {
  AttachEvalContext c{};
  c.equipment = e;
  c.slot = slot;
  c.material = m;
  c.owner = x.owner;
  c.other = x.other;
  c.word = x.word;
  c.reaction = x.reaction;
  c.hit_record = x.hit_record;
  c.extra = x.extra;
  c.event_p = x.p;
  c.event_q = x.q;
  return c;
}

// Adds up one channel over the owner's active slots whose material has the on-hit flag, aims at
// the given side and passes its conditions and event. Unlike drain_shares it draws no chance and
// counts no use, so the repeated calls per stat do not change the slots.
int32_t sum_hit_levels(const Exchange& x, int32_t channel, uint32_t side) {
  AttachEquipment* e = AttachPlayerEquipment(x.owner->player);
  if (e == nullptr) return 0;
  int32_t sum = 0;
  for (AttachSlot& slot : e->slots) {
    const AttachMaterial* m = AttachGetMaterial(slot.material);
    if ((slot.state & kAttachActive) == 0 || slot.material == 0 || m == nullptr || (m->target_flags & side) == 0) continue;
    const AttachEvalContext c = context_of(x, e, &slot, m);
    if (AttachCheckConditions(&c, 1) == 0 || (m->condition_flags & kAttachTrigger) != 0 || AttachCheckEvent(&c, 1) == 0 ||
        (m->effect_flags & kAttachOnHit) == 0)
      continue;
    sum += m->levels[channel];
  }
  return sum;
}

// Life passes use the shares as fractions of the damage, gauge passes as gauge amounts. The total
// is what the gauge passes take from the other fighter.
struct Shares {
  float own = 0.0f, opponents = 0.0f, partner = 0.0f, total = 0.0f;
};

// In a rule run of the drain rule, a fighter holding its status slot drains by the slot's word
// for the rule index, in tenths; an index past the slot drains nothing.
void rule_drain(FighterObject* owner, Shares& s) {
  if (GameBattle.game_mode != kRuleMode || GameSave.progress[kRuleKindWord] != kDrainRule) return;
  const FighterStatusSlot* slot = ChrStatusFind(owner, kDrainSlotKind);
  const int32_t index = GameSave.progress[kRuleIndexWord] + kDrainWordBase;
  if (slot == nullptr || index < 0 || index >= kSlotWords) return;
  // A word of 5 gives 0.5, so half the damage is added to the owner's share from its slots.
  s.total = static_cast<float>(reinterpret_cast<const int32_t*>(slot)[index]) / 10.0f;
  s.own += s.total;
}

// Collects what the owner's active slots give for one effect bit. It takes the materials without
// the on-hit flag, the opposite choice to sum_hit_levels, so a material works in one of the two
// paths only.
Shares drain_shares(const Exchange& x, uint32_t mask, float damage) {
  Shares s;
  AttachEquipment* e = AttachPlayerEquipment(x.owner->player);
  if (e == nullptr) return s;
  for (AttachSlot& slot : e->slots) {
    const AttachMaterial* m = AttachGetMaterial(slot.material);
    // The chance draw comes last here, so inactive and empty slots use up no random number, but a
    // slot that fails the conditions below has already used one.
    if ((slot.state & kAttachActive) == 0 || slot.material == 0 || m == nullptr || AttachCanFire(m, &slot) == 0) continue;
    const AttachEvalContext c = context_of(x, e, &slot, m);
    if (AttachCheckConditions(&c, 1) == 0 || (m->condition_flags & kAttachTrigger) != 0 || AttachCheckEvent(&c, 1) == 0 ||
        (m->effect_flags & kAttachOnHit) != 0)
      continue;
    // Callers pass a single effect bit, so k is either that bit or 0, and a slot without the
    // effect is skipped before its use is counted.
    const uint32_t k = mask & m->effect_flags;
    float b;
    if (k == kLifeDrain || k == kRecoil || k == kDefenderDrain) {
      // Levels are tenths of the damage: level 3 gives a share of 0.3.
      b = static_cast<float>(m->levels[5]) / 10.0f;
    } else if (k == kGaugeSteal || k == kGaugeBreak) {
      // An amount of gauge, not a fraction. Levels 2 and 1 with 1000 damage give 3.0 + 0.2 = 3.2.
      b = 1.5f * static_cast<float>(m->levels[2]) + 0.0002f * damage * static_cast<float>(m->levels[5]);
    } else {
      continue;
    }
    // Only the total takes the condition scale; the three shares below add the plain value.
    s.total += b * AttachCondScale(x.owner->player, m->target_flags);
    if ((m->target_flags & 1) != 0) s.own += b;
    if ((m->target_flags & 4) != 0) s.partner += b;
    // Either bit selects the opponents, and both together still add the value once.
    if ((m->target_flags & 0x0A) != 0) s.opponents += b;
    AttachCountUse(&slot);
  }
  // The defender's drain goes through drain_life too but with another mask, so the rule's drain
  // applies to the attacker's pass only.
  if (mask == kLifeDrain) rule_drain(x.owner, s);
  return s;
}

// -1 stands for a fighter without a player entry.
int32_t side_of(const FighterObject* f) {
  const PlayerEntry* e = AttachPlayerEntry(f->player);
  return e != nullptr ? e->side : -1;
}

// The share a player's fighter takes: own for the owner, partner for its teammates.
float share_of(const Shares& s, const FighterObject* owner, const FighterObject* f) {
  if (f == owner) return s.own;
  return side_of(f) == side_of(owner) ? s.partner : s.opponents;
}

template <typename Each>
void each_fighter(Each each) {
  for (int32_t p = 0; p < kPlayerEntries; ++p)
    if (FighterObject* f = ChrGetByPlayer(p)) each(f);
}

void drain_life(const Exchange& x, uint32_t mask, float damage) {
  // Has to live until the evaluations below are done. Its destructor puts the whole status word
  // back, so a change made to that word in between is lost.
  AttachMark mark(x.owner, x.p);
  const Shares s = drain_shares(x, mask, damage);
  each_fighter([&](FighterObject* f) {
    const int32_t amount = static_cast<int32_t>(damage * share_of(s, x.owner, f));
    // Taking from the pending damage is what gives life back.
    f->pending_damage -= amount;
    // When the other fighter gains from the drain, the hit's own damage is taken off as well: 100
    // damage at a share of 0.3 lowers its pending damage by 130.
    if (f == x.other && amount > 0) f->pending_damage -= static_cast<int32_t>(damage);
  });
}

// Adds the amount for the length of the test and then takes it off again, so the caller still has
// to apply it.
bool would_defeat(FighterObject* f, int32_t amount) {
  BtlAddPendingDamage(f, amount);
  const bool defeats = BtlIsDefeated(f) != 0;
  BtlAddPendingDamage(f, -amount);
  return defeats;
}

void recoil(const Exchange& x, float damage) {
  AttachMark mark(x.owner, x.p);
  const Shares s = drain_shares(x, kRecoil, damage);
  const AttachEquipment* e = AttachPlayerEquipment(x.owner->player);
  const bool guarded_set = e != nullptr && e->set_in_use == kRecoilGuardSet;
  each_fighter([&](FighterObject* f) {
    int32_t amount = static_cast<int32_t>(damage * share_of(s, x.owner, f));
    if (f == x.owner) {
      // Recoil that would defeat the owner is dropped whole, not reduced.
      if (!would_defeat(f, amount)) BtlAddPendingDamage(f, amount);
      return;
    }
    // With set 64 the fighter that was hit takes nothing from this pass. Of the opponents only its
    // undefeated teammates do, and they keep at least 1 life: with 1000 life, 900 damage and 50
    // pending, an amount of 80 becomes 49.
    if (guarded_set && side_of(f) != side_of(x.owner)) {
      if (f == x.other || x.other == nullptr || side_of(f) != side_of(x.other) || BtlIsDefeated(f) != 0) return;
      if (f->damage + f->pending_damage + amount >= f->max_life) amount = f->max_life - 1 - f->damage - f->pending_damage;
    }
    BtlAddPendingDamage(f, amount);
  });
}

void steal_gauge(const Exchange& x, float damage) {
  AttachMark mark(x.owner, x.p);
  const Shares s = drain_shares(x, kGaugeSteal, damage);
  // Read before any gauge changes, so each fighter's gain is held against the same starting value:
  // a share of 3.2 against a gauge of 2.0 gains 2.0.
  const float v = x.other != nullptr ? BtlGetGauge(x.other) : 0.0f;
  each_fighter([&](FighterObject* f) {
    float share = share_of(s, x.owner, f);
    if (share == 0.0f) return;
    BtlAddGauge(f, share < v ? share : v);
  });
  if (x.other != nullptr) BtlAddGauge(x.other, -s.total);
}

// Uses the total only, so the other fighter loses gauge and nobody gains it.
void break_gauge(const Exchange& x, float damage) {
  AttachMark mark(x.owner, x.p);
  const Shares s = drain_shares(x, kGaugeBreak, damage);
  if (x.other != nullptr) BtlAddGauge(x.other, -s.total);
}

}  // namespace

extern "C" {

int32_t AttachApplyHitStatMods(FighterObject* attacker, FighterObject* defender, const void* hit_record, uint32_t word,
                               int32_t p, int32_t q, int32_t caller) {
  FighterObject* a = AttachOwnerOf(attacker);
  FighterObject* d = AttachOwnerOf(defender);
  // The test looks at the defender as passed in, since d has already been replaced by its owner.
  if (a == nullptr || d == nullptr || AttachIsSubObject(defender)) return 0;
  AttachMark mark(a, p);
  // Here word becomes the exchange's reaction and caller its word. The same hit is set up from
  // both sides because each fighter's equipment can change both fighters.
  const Exchange ad{a, d, hit_record, word, 0, p, q, caller}, da{d, a, hit_record, word, 0, p, q, caller};
  for (int32_t s = 0; s < 7; ++s) {
    const int32_t c = kStatChannels[s];
    // Each fighter gets the own-side levels of its own materials and the opponent-side levels of
    // the other's.
    ChrAddStatMod(a, s, sum_hit_levels(ad, c, kOwnSide));
    ChrAddStatMod(a, s, sum_hit_levels(da, c, kOpponentSide));
    ChrAddStatMod(d, s, sum_hit_levels(ad, c, kOpponentSide));
    ChrAddStatMod(d, s, sum_hit_levels(da, c, kOwnSide));
  }
  return 1;
}

// Runs five passes over the slots, each with its own chance draws, so a material with two of the
// effects can succeed in one pass and fail in another. Changing the order of the passes changes
// which draw each slot gets.
int32_t AttachApplyHitDrains(FighterObject* attacker, FighterObject* defender, uint32_t word, const void* hit_record,
                             float damage, int32_t counter, int32_t p, int32_t q) {
  FighterObject* a = AttachOwnerOf(attacker);
  if (a == nullptr || defender == nullptr || AttachIsSubObject(defender)) return 0;
  const Exchange ad{a, defender, hit_record, word, counter, p, q, 0};
  const Exchange da{defender, a, hit_record, word, counter, p, q, 0};
  drain_life(ad, kLifeDrain, damage);
  recoil(ad, damage);
  // The only pass that reads the defender's equipment, with the attacker as the other fighter.
  drain_life(da, kDefenderDrain, damage);
  // Comes before the gauge break so that the gain is limited by the gauge the defender had before
  // the break lowers it.
  steal_gauge(ad, damage);
  break_gauge(ad, damage);
  return 1;
}

}  // extern "C"
