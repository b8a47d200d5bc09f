/*
 * Runs one frame of shot contacts: BtlAttackPassAll walks the foe pairs, and attack_pass takes
 * each pair from the filter in may_meet through the shot clashes to one merged hit. ShotGatherHits
 * fills the file's single PassRecord and the number of shots, resolve_hit applies the record to
 * the defender, and the defender's status bits, read afterwards, decide whether count_combo runs
 * and whether the combo is wiped. Since the pairs share PassRecord, one pair must be finished
 * before the next begins.
 */
#include "battle/shots/attack_pass.h"

#include "battle/battle_activity.h"
#include "battle/battle_state.h"
#include "battle/chr_combo.h"
#include "battle/chr_hit_response.h"
#include "battle/hits/combo_hits.h"
#include "battle/hits/reaction_count.h"
#include "battle/hits/resolve_hit.h"
#include "battle/pair_event.h"
#include "battle/shots/shot_clash.h"
#include "battle/shots/shot_gather.h"
#include "battle/shots/shot_pass_cache.h"
#include "battle/shots/shot_queries.h"
#include "battle/shots/shot_set_clash.h"
#include "battle/shots/shot_stage.h"
#include "battle/shots/shot_targets.h"
#include "fighters/chr_for_each.h"
#include "fighters/chr_keeps_combo.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_slots.h"
#include "network/adhoc_link.h"

namespace {

constexpr uint32_t kInAttackPasses = 0x2, kRemoved = 0x80;  // +528
constexpr uint32_t kLanded = 0x200, kComboBroke = 0x800, kAirborne = 0x4;  // +540
constexpr uint32_t kKeepsCombo = 0x8000;      // set +36
constexpr uint32_t kNoComboCredit = 0x200000;  // set +40
constexpr uint32_t kClearsJuggles = 0x20000;   // set +36
constexpr int32_t kNetworkMode = 7, kSeveralPeers = 2, kCreditedCharacter = 87, kCombosTop = 999, kDamageTop = 99999;

// The pass's hit record: a whole shot's copy, never kept past the pair.
ShotObject PassRecord;

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }
uint32_t st(const FighterObject* f, int which) { return f->status[which]; }

// During a paired event of kind 1, 2 or 8 only its pair meets: the defender is its second
// fighter, the attacker (a companion's owner) its first or, in kind 8, a partner in it.
bool event_allows(FighterObject* a, const FighterObject* d) {
  if (BtlIsEventKindA() == 0) return true;
  const PairEventState& e = GameEventBlock.event;
  if (d->slot != e.slots[1]) return false;
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) != 0 && (st(d, kFighterStatus552) & 0x2) != 0) return false;
  const FighterObject* side = (a->state_flags & kFighterCompanion) != 0 ? ChrGetOwner(a) : a;
  // A companion without an owner is let through, as there is no slot to compare.
  if (side == nullptr) return true;
  if (e.kind == 8) return (st(side, kFighterStatus564) & 0x1800) != 0;
  return side->slot == e.slots[0];
}

bool may_meet(FighterObject* a, FighterObject* d) {
  if (((a->state_flags | d->state_flags) & kRemoved) != 0 || ChrInPlay(a) == 0 || ChrInPlay(d) == 0) return false;
  // The pass bit has to be set in both fighters, whereas the removed bit above rules the pair out
  // when either one has it.
  if ((a->state_flags & d->state_flags & kInAttackPasses) == 0 || ChrHasNoShots(a) != 0) return false;
  if (!event_allows(a, d)) return false;
  return !(GameBattle.game_mode == kNetworkMode && AdhocGetLinkKind() == kSeveralPeers && ChrHasRevival(d) != 0 &&
           (st(d, kFighterStatus532) & 0x100000) != 0);
}

// The combo counters after a landed hit of `count` shots.
void count_combo(FighterObject* a, const HitVolumeSet* s, FighterObject* d, int32_t count) {
  if (s->attack_value < 0) return;
  const bool broken = (s->flags_a & kKeepsCombo) == 0 && ChrGetHitResponse(d) != 0;
  // A combo still open on a defender who meets these tests is closed before the new hit is
  // counted.
  if (d->combo_taken[0] > 0 && ChrCanGuardState(d) != 0 && BtlIsActive(d, 1) != 0) ChrEndCombo(a, d);
  // The previous count is saved before it changes. With 998 taken and 3 shots landing, slot 1
  // keeps 998 and slot 0 stops at 999; a broken combo puts 0 in slot 0 instead.
  d->combo_taken[1] = d->combo_taken[0];
  d->combo_taken[0] = broken ? 0 : clamp(d->combo_taken[0] + count, 0, kCombosTop);
  ChrAddReactionCount(d, s);
  if (!broken) {
    const bool credited = (st(d, kFighterStatus568) & 0x2) == 0;
    // Character 87 gets the hits and damage even when the defender's status bit denies credit, but
    // the combo_timer below still needs that credit.
    if ((credited || a->character == kCreditedCharacter) && (s->flags_b & kNoComboCredit) == 0) {
      BtlAddComboHits(a, count, a->last_hit_damage);
      d->combo_damage_taken = clamp(d->combo_damage_taken + a->last_hit_damage, 0, kDamageTop);
    }
    if ((st(d, kFighterStatus540) & kAirborne) != 0 || (st(d, kFighterStatus532) & 0x18) != 0) {
      if (credited) a->combo_timer = clamp(a->combo_timer + count, 0, kCombosTop);
      d->combo_taken[2] = clamp(d->combo_taken[2] + count, 0, kCombosTop);
    }
  }
  // This comes after the count was raised, so a set with the flag leaves 0 even when its own hit
  // has just been added.
  if ((s->flags_a & kClearsJuggles) != 0) d->combo_taken[2] = 0;
}

}  // namespace

extern "C" {

void attack_pass(FighterObject* a, FighterObject* d) {
  if (a == nullptr || d == nullptr || !may_meet(a, d)) return;
  // Clashes and the two special sets run before gathering, so shots are gathered in the state
  // these leave them in.
  ShotClashPass(a, ChrShotListHead(a), d, ChrShotListHead(d));
  ShotVsCounterSet(a, d);
  ShotVsGuardSet(a, d);
  if (ShotCountTargets(a, d) == 0) return;
  int32_t count = 0;
  if (ShotGatherHits(a, ChrShotListHead(a), d, &PassRecord, &count) == 0) return;
  // The contact point and direction come from the task reached through the copied record, so this
  // must follow a successful gather.
  ShotTaskWork* w = ShotTaskOf(&PassRecord);
  resolve_hit(a, &PassRecord.set, d, &w->contact_point, &w->contact_direction, &PassRecord);
  if ((st(d, kFighterStatus540) & kLanded) != 0) count_combo(a, &PassRecord.set, d, count);
  // Tested after count_combo so that the wipe has the last word over anything the same hit has
  // just added.
  if ((st(d, kFighterStatus540) & kComboBroke) != 0) {
    a->combo_timer = a->second_combo_count = 0;
    d->combo_taken[0] = d->combo_taken[1] = d->combo_taken[2] = 0;
    BtlAddComboHits(a, -9999, 0);
  }
}

void BtlAttackPassAll(void) {
  ShotRefreshPassBegin();
  ChrForEachFoeCompanion(attack_pass);
  ChrForEachFoeFighter(attack_pass);
  ShotRefreshPassEnd();
  // The stage pass waits until the foe pairs are done, so a shot meets fighters before it is
  // tested against the stage.
  ChrForEach([](FighterObject* f, uint32_t) { ChrShotStagePass(f); }, 0);
}

}  // extern "C"
