/*
 * Finds which fighters an attacker's open hit set touches, resolves each touch and keeps the combo
 * counters. BtlMeleePass walks the team lists and hands each member to BtlMeleeContact, which
 * filters the pair, merges the sphere contacts into one point and direction, and calls
 * resolve_hit. The resolution reports back through the defender's +540 word, so the counters are
 * updated only after it returns. ChrSaveVolumePositions copies the stored volume positions into
 * the capsules.
 */
#include "battle/hits/melee_pass.h"

#include "battle/battle_activity.h"
#include "battle/battle_state.h"
#include "battle/chr_combo.h"
#include "battle/chr_hit_response.h"
#include "battle/extra_volumes.h"
#include "battle/hits/combo_hits.h"
#include "battle/hits/reaction_count.h"
#include "battle/hits/resolve_hit.h"
#include "battle/hits/stage_spark.h"
#include "battle/pair_event.h"
#include "core/base/math_utils.h"
#include "fighters/chr_keeps_combo.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/col_volume.h"
#include "fighters/hit_set.h"
#include "network/adhoc_link.h"

namespace {

constexpr uint32_t kRemoved = 0x80, kCaughtState = 0x80000;  // +528
constexpr uint32_t kLanded = 0x200, kComboBroke = 0x800, kAirborne = 0x4;  // +540
constexpr uint32_t kAirStates = 0x18, kLying = 0x600000;  // +532
constexpr int32_t kCapsules = 12, kCapsuleBytes = 44, kCombosTop = 999, kDamageTop = 99999;

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }
uint32_t w(const FighterObject* f, int word) { return f->status[word]; }
bool in_air(const FighterObject* f) {
  return (w(f, kFighterStatus532) & kAirStates) != 0 || (w(f, kFighterStatus540) & kAirborne) != 0;
}

bool refused_always(const FighterObject* a, const HitVolumeSet* s, const FighterObject* d) {
  const uint32_t fb = s->flags_b;
  // The team test also keeps an attacker from hitting itself, since the pass visits its own list
  // too. Bit 0x8 of +556 is set by resolve_hit after a marked knock-down, which bars further hits
  // while it stays. A set with 0x10000000 in flags B can touch only the attacker's target. A
  // defender whose landed bit is still set refuses another hit unless its second action timer is
  // running.
  return a->team == d->team || d->event_locks[0] > 0 || (d->state_flags & kRemoved) != 0 ||
         (w(d, kFighterStatus552) & 0x1) != 0 || (w(d, kFighterStatus556) & 0x8) != 0 || (fb & 0x10000) != 0 ||
         (d->state_flags & kCaughtState) != 0 ||
         ((fb & 0x10000000) != 0 && a->target != static_cast<uint32_t>(reinterpret_cast<uintptr_t>(d))) ||
         (d->action_timers[1] <= 0 && (w(d, kFighterStatus540) & kLanded) != 0) ||
         ((fb & 0x800000) != 0 && ((w(d, kFighterStatus532) & kLying) != 0 || (w(d, kFighterStatus560) & 0x4000) != 0));
}

bool refused_contact(const HitVolumeSet* s, const FighterObject* d) {
  const uint32_t fa = s->flags_a, d532 = w(d, kFighterStatus532), d556 = w(d, kFighterStatus556);
  const int32_t height = s->height_class;
  // Flags B 0x2000000 lifts only the first pair of tests. The motion test holds for the first 256
  // units of motion_frame: 255 / 256 is 0, 256 / 256 is 1. Flags A 0x10 limits a set to airborne
  // defenders and 0x80 to grounded ones. Height classes 2, 1 and 0 are each refused by their own
  // bit of +556: 0x4, 0x2 and 0x1.
  return ((s->flags_b & 0x2000000) == 0 && ((d532 & 0x10) != 0 || ChrStatusFlagsA(d, 0x80) != 0)) ||
         ((d532 & 0x2000000) != 0 && d->motion_frame / 256 == 0) || ((fa & 0x10) != 0 && !in_air(d)) ||
         ((fa & 0x20) != 0 && (d532 & 0x6) != 0) || ((fa & 0x40) != 0 && (d532 & 0x4) != 0) ||
         ((fa & 0x80) != 0 && in_air(d)) || (height == 2 && (d556 & 0x4) != 0) ||
         (height == 1 && (d556 & 0x2) != 0) || (height == 0 && (d556 & 0x1) != 0);
}

// While a paired event runs only its first fighter (or, in kind 8, a partner in it) hits its
// second.
bool event_allows(const FighterObject* a, const FighterObject* d) {
  if (BtlIsEventKindA() == 0) return true;
  const PairEventState& e = GameEventBlock.event;
  if (d->slot != e.slots[1]) return false;
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) != 0 && (w(d, kFighterStatus552) & 0x2) != 0) return false;
  // A companion acts for its owner in the slot test; one without an owner is tested by its own
  // slot.
  const FighterObject* owner = (a->state_flags & kFighterCompanion) != 0 ? ChrGetOwner(a) : a;
  if (owner == nullptr) owner = a;
  return owner->slot == e.slots[0] || (e.kind == 8 && (w(owner, kFighterStatus564) & 0x1800) != 0);
}

bool contact_refused(const FighterObject* d, const HitVolumeSet* s) {
  if (GameBattle.game_mode == 7 && AdhocGetLinkKind() == 2 && ChrHasRevival(d) != 0 &&
      (w(d, kFighterStatus532) & 0x100000) != 0)
    return true;
  // These refusals are not part of BtlCanSetHit, so other users of that test do not get them.
  // Flags B 0x1000000 refuses every melee contact, and 0x2 or 0x2000000 refuses characters 87 to
  // 90.
  const uint32_t fb = s->flags_b;
  const int32_t c = d->character;
  return (fb & 0x1000000) != 0 || ((fb & 0x800000) != 0 && (w(d, kFighterStatus532) & 0x2000) != 0) ||
         ((fb & 0x2000002) != 0 && c >= 87 && c <= 90);
}

// The counters after a landed contact.
void count_hit(FighterObject* a, HitVolumeSet* s, FighterObject* d) {
  ChrAddReactionCount(d, s);
  // Flags A 0x8000 keeps the combo going whatever response the defender has.
  const bool broken = (s->flags_a & 0x8000) == 0 && ChrGetHitResponse(d) != 0;
  // An old combo on a defender who can guard again is ended before this hit is counted;
  // combo_taken[0] is read only after the call.
  if (d->combo_taken[0] > 0 && ChrCanGuardState(d) != 0 && BtlIsActive(d, 1) != 0) ChrEndCombo(a, d);
  d->combo_taken[1] = d->combo_taken[0];
  d->combo_taken[0] = broken ? 0 : clamp(d->combo_taken[0] + 1, 0, kCombosTop);
  if (!broken) {
    const bool counted = (w(d, kFighterStatus568) & 0x2) == 0;
    if (counted && (s->flags_b & 0x200000) == 0) {
      BtlAddComboHits(a, 1, a->last_hit_damage);
      // last_hit_damage is written while resolve_hit applies the damage, so counting earlier would
      // add the previous hit's value. The sum stops at the top: 99990 + 50 becomes 99999.
      d->combo_damage_taken = clamp(d->combo_damage_taken + a->last_hit_damage, 0, kDamageTop);
    }
    if (in_air(d)) {
      // combo_timer goes up by one per counted hit on an airborne defender; in this code it is a
      // hit count, not a time. combo_taken[2] is the defender's own air count and rises even when
      // the hit is not counted.
      if (counted) a->combo_timer = clamp(a->combo_timer + 1, 0, kCombosTop);
      d->combo_taken[2] = clamp(d->combo_taken[2] + 1, 0, kCombosTop);
    }
  }
  // Comes last so that the hit carrying this flag also leaves the air count at 0.
  if ((s->flags_a & 0x20000) != 0) d->combo_taken[2] = 0;
}

template <typename Visit>
void each_member(Visit visit) {
  for (int32_t team = 0; team < kTeamLists; ++team)
    for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next)
      if (node->object != nullptr) visit(node->object);
}

}  // namespace

extern "C" {

int32_t BtlCanSetHit(int32_t mode, const FighterObject* a, const HitVolumeSet* s, const FighterObject* d) {
  if (a == nullptr || s == nullptr || d == nullptr || refused_always(a, s, d)) return 0;
  if (mode == 0 && refused_contact(s, d)) return 0;
  if (mode == 1 && ChrStatusFlagsA(d, 0x100) != 0) return 0;
  const uint32_t fb = s->flags_b;
  // Only a set with 0x8 and without 0x10 or 0x2000000 goes on to the lying test; all others may
  // hit a lying defender here.
  if ((fb & 0x2000000) != 0 || (fb & 0x8) == 0 || (fb & 0x10) != 0) return 1;
  return (w(d, kFighterStatus532) & kLying) != 0 || (w(d, kFighterStatus560) & 0x4000) != 0 ? 0 : 1;
}

void BtlMeleeContact(FighterObject* a, FighterObject* d) {
  HitVolumeSet* s = &a->attack_set;
  if (BtlCanSetHit(0, a, s, d) == 0 || !event_allows(a, d) || contact_refused(d, s)) return;
  SdkVec3 sum = {0.0f, 0.0f, 0.0f}, first = {0.0f, 0.0f, 0.0f};
  int32_t contacts = 0;
  HitSetEnds ends;  // the capsules' ends found once for all the spheres
  HitSetFindEnds(&ends, s);
  for (int32_t i = 0; i < kExtraSpheres; ++i) {
    const void* sphere = VolSphereA(d, i);
    ColContact c;
    if (VolIsActive(sphere) == 0) continue;
    SdkVec3 at = {0.0f, 0.0f, 0.0f};
    VolGetWorldPos(&at, sphere);
    if (HitSetTestSphereAt(&c, s, &ends, sphere, &at, d, 0, 0) == 0) continue;
    // The first normal is kept as the fallback direction. The points are averaged, so contacts at
    // x = 1 and x = 3 give a hit at x = 2.
    if (contacts++ == 0) first = c.normal;
    sum.x += c.point.x;
    sum.y += c.point.y;
    sum.z += c.point.z;
  }
  if (contacts == 0) return;
  const float n = static_cast<float>(contacts);
  const SdkVec3 point = {sum.x / n, sum.y / n, sum.z / n};
  SdkVec3 centre = {0.0f, 0.0f, 0.0f};
  HitSetGetVolume(&centre, s, 0);
  // The direction is the way volume 0 has moved from its stored position. With almost no movement
  // the length is near zero and dividing by it would give a useless vector, hence the contact
  // normal.
  SdkVec3 direction = {centre.x - a->attack_points[0], centre.y - a->attack_points[1], centre.z - a->attack_points[2]};
  const float length = MathSqrt(VecLengthSq(&direction));
  if (length > 0.0001f) {
    direction = {direction.x / length, direction.y / length, direction.z / length};
  } else {
    direction = first;
  }
  HitSetCountHit(s, d, 0);
  resolve_hit(a, s, d, &point, &direction, nullptr);
  // A negative attack value leaves the counters alone even when the hit landed.
  if ((w(d, kFighterStatus540) & kLanded) != 0 && s->attack_value >= 0) count_hit(a, s, d);
  if ((w(d, kFighterStatus540) & kComboBroke) != 0) {
    // Clearing after count_hit matters: the other way round, the breaking hit would start a new
    // count of 1.
    a->combo_timer = a->second_combo_count = 0;
    d->combo_taken[0] = d->combo_taken[1] = d->combo_taken[2] = 0;
    BtlAddComboHits(a, -9999, 0);
  }
}

void BtlMeleePass(FighterObject* a) {
  if (a == nullptr) return;
  BtlSetStageSpark(a);
  // The stage spark is set before this test, so it runs for an attacker with no open set too.
  if ((a->attack_set.state & kHitSetOpen) == 0 || BtlIsActive(a, 1) == 0 || (w(a, kFighterStatus552) & 0x1) != 0 ||
      (a->state_flags & kRemoved) != 0)
    return;
  each_member([a](FighterObject* d) {
    if ((d->state_flags & kFighterCompanion) != 0) BtlMeleeContact(a, d);
  });
  each_member([a](FighterObject* d) {
    if ((d->state_flags & kFighterCompanion) == 0) BtlMeleeContact(a, d);
  });
}

void ChrSaveVolumePositions(FighterObject* f) {
  if (f == nullptr) return;
  const HitVolumeSet& s = f->attack_set;
  if (s.active_time < 0.0f || (s.state & kHitSetOff) != 0) return;
  for (int32_t i = 0; i < kCapsules; ++i) {
    // Volume i pairs floats 3i to 3i + 2 with byte 16 + 44i: volume 2 copies floats 6 to 8 to byte
    // 104.
    float* end = reinterpret_cast<float*>(f->attack_capsules + 16 + kCapsuleBytes * i);
    for (int k = 0; k < 3; ++k) end[k] = f->attack_points[3 * i + k];
  }
}

}  // extern "C"
