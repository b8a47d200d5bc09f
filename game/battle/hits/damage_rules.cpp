/*
 * Applies the final limits to a hit's damage and passes damage on to the defender's vitals.
 * BtlCapToOneLife does the arithmetic; BtlNonLethalCap decides from the hit context whether it is
 * needed, and BtlModeDamageRule chooses between the cap, a reduced value and the unchanged damage.
 * The cap counts damage already pending, so it has to be worked out before BtlApplyDamage books
 * the same hit.
 */
#include "battle/hits/damage_rules.h"

#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/hits/hit_factors.h"
#include "battle/pair_event.h"
#include "fighters/chr_status.h"
#include "network/adhoc_link.h"

namespace {

constexpr uint32_t kLanded = 0x200;                  // defender result flags
constexpr uint32_t kNeverDefeats = 0x1040000;        // flags A
constexpr uint32_t kHeldAttacker = 0x8000;           // +532
constexpr uint32_t kThrown = 0x8000000;              // +548
constexpr int32_t kClash = 7, kTeamAttack = 9, kWirelessMode = 7, kSeveralConsoles = 2;

// A queued event counts like a running one, so the rule already holds before the event starts.
bool event_kind_is(int32_t kind) {
  const PairEventState& e = GameEventBlock.event;
  return e.kind == kind || e.pending_kind == kind;
}

bool leads_team_attack(const FighterObject* d) {
  const PairEventState& e = GameEventBlock.event;
  return (e.kind == kTeamAttack && e.slots[0] == d->slot) || (e.pending_kind == kTeamAttack && e.pending_slots[0] == d->slot);
}

bool free_attacker(const FighterObject* a) { return (a->status[kFighterStatus532] & kHeldAttacker) == 0; }
bool not_thrown(const FighterObject* d) { return (d->status[kFighterStatus548] & kThrown) == 0; }

}  // namespace

extern "C" {

int32_t BtlCapToOneLife(const FighterObject* d, int32_t damage) {
  if (d->damage + d->pending_damage + damage < d->max_life) return damage;
  // With max_life 1000, damage 700 and pending 100, a hit of 250 becomes 199; with pending 400 the
  // result would be -101 and becomes 0.
  const int32_t capped = d->max_life - d->damage - d->pending_damage - 1;
  return capped < 0 ? 0 : capped;
}

void BtlNonLethalCap(HitContext* h) {
  const bool may_defeat = (h->defender_flags & kLanded) != 0 && (h->attack->flags_a & kNeverDefeats) == 0 &&
                          BtlEventFinishAllowed(h->shot) != 0 && !event_kind_is(kClash) &&
                          !leads_team_attack(h->defender);
  if (!may_defeat) h->damage = BtlCapToOneLife(h->defender, h->damage);
}

int32_t BtlModeDamageRule(const FighterObject* a, const FighterObject* d, int32_t damage) {
  const int32_t mode = GameBattle.game_mode, sub = GameBattle.game_sub_mode, scenario = GameBattle.table_index;
  const int32_t capped = BtlCapToOneLife(d, damage);
  if (mode == 7 && sub == 2) {
    return (scenario == 14 || scenario == 12) && d->team == 1 && free_attacker(a) ? capped : damage;
  }
  if (mode == 2 && sub == 1) {
    switch (scenario) {
      case 40: return d->team == 0 && free_attacker(a) ? capped : damage;
      case 38: return d->team == 0 && not_thrown(d) ? capped : damage;
      case 14: return d->team == 1 && free_attacker(a) ? capped : damage;
      case 12: return d->team == 1 && not_thrown(d) ? capped : damage;
      default: return damage;
    }
  }
  if (mode == 2 && sub == 2) {
    // Team 0 is capped in every scenario of this mode; the cases below concern only the other
    // side.
    if (d->team == 0) return capped;
    switch (scenario) {
      case 9:
        // Two pairings deal a tenth, rounded down: 95 becomes 9.
        return (a->character == 28 && d->character == 4) || (a->character == 5 && d->character == 1) ? damage / 10
                                                                                                      : damage;
      case 7: return a->boost_active == 0 ? 0 : damage;
      case 13: case 0: return damage;
      case 3: return a->action == 227 || a->action == 231 ? damage : capped;
      default: return capped;
    }
  }
  return damage;
}

void BtlApplyDamage(FighterObject* d, int32_t damage) {
  const bool shared = GameBattle.game_mode == kWirelessMode && AdhocGetLinkKind() == kSeveralConsoles;
  // In shared play one console books the damage, so it is not counted once per console; the drain
  // below has no such condition.
  if (!shared || d->player == AdhocGetOwnIndex() || (AdhocIsGuest() == 0 && d->controller != 0))
    BtlAddPendingDamage(d, damage);
  ChrStatusDrain(d, damage);
}

}  // extern "C"
