/*
 * Settles whether a contact becomes a grab before it goes on as a strike, and tests facing and
 * escape. BtlCatchAndGrab lets the defender's own catching set act first and only then tries a
 * grab by the attacker. Success writes links into both fighters and rewrites the damage, word and
 * effect fields of the shared HitContext. In four-player battles certain grabs set
 * BtlFourPlayerCountdown to 30 and are held back while it is above 0.
 */
#include "battle/hits/hit_catch.h"

#include "battle/attach/attach_triggers.h"
#include "battle/battle_state.h"
#include "battle/btl_gauge.h"
#include "battle/btl_vitals.h"
#include "battle/four_player_countdown.h"
#include "battle/hits/guard.h"
#include "battle/hits/hit_events.h"
#include "battle/hits/hit_factors.h"
#include "battle/pair_event.h"
#include "battle/shots/shot_object.h"
#include "core/base/math_tables.h"
#include "effects/hits/eft_hit_effect.h"
#include "fighters/chr_grabs.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/hit_set.h"

namespace {

constexpr uint32_t kCatching = 0x40, kCatchLocks = 0x2;  // the defender's set flags B
constexpr uint32_t kGrabAttack = 0x8, kMayStrike = 0x10, kFrontRules = 0x4, kThrow = 0x2, kNoEscape = 0x1002;
constexpr uint32_t kForcedSlots = 0x600000, kGuardGrab = 0x80000, kGrabShowsNothing = 0x1000000,
                   kGrabDeals = 0x2000000;  // flags C
constexpr uint32_t kEscapeBits = 0x20000;
constexpr float kEscapeCost = 0.1875f;
constexpr int32_t kLock = 30;

uint32_t address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
bool four_players() { return (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0; }
bool event_runs() { const PairEventState& e = GameEventBlock.event; return e.kind != 0 || e.pending_kind != 0; }

// Moves flags B bits 0x1 and 0x2 to word bits 0x4000000 and 0x8000000; both set give 0xC000000.
uint32_t thrown_bits(uint32_t flags_b) {
  return ((flags_b & 0x1) != 0 ? 0x4000000u : 0u) | ((flags_b & 0x2) != 0 ? 0x8000000u : 0u);
}

// The own set must opt in to attacks with kFrontRules (its bit 0x1000) or kThrow (0x2000), while
// its bits 0x4000 and 0x8000 opt out of heights 0 and 1, or of height 2.
bool catch_refused(const HitContext& h, const HitVolumeSet* own) {
  const HitVolumeSet* s = h.attack;
  const int32_t height = s->height_class;
  return (h.attacker->state_flags & 0x80000) != 0 || (s->flags_c & 0x20000) != 0 ||
         ((s->flags_b & kFrontRules) != 0 && (own->flags_c & 0x1000) == 0) ||
         ((s->flags_b & kThrow) != 0 && (own->flags_c & 0x2000) == 0) ||
         ((own->flags_c & 0x4000) != 0 && (height == 0 || height == 1)) ||
         ((own->flags_c & 0x8000) != 0 && height == 2) ||
         (four_players() && (own->flags_b & kCatchLocks) != 0 && BtlFourPlayerCountdown > 0);
}

// The defender's own catching set takes the attack.
bool defender_catches(HitContext& h) {
  FighterObject* d = h.defender;
  HitVolumeSet* own = &d->attack_set;
  if ((own->state & kHitSetOpen) == 0 || (own->flags_b & kCatching) == 0 || catch_refused(h, own)) return false;
  h.attacker_flags |= 0x80000000u;
  FighterObject* owner = ChrGetOwner(h.attacker);
  // The links below then name the owner instead of the object that struck. The replaced attacker
  // and the flag above stay in the context even when the grab check refuses.
  if ((h.attacker->status[kFighterStatus568] & 0x4) != 0 && owner != nullptr) h.attacker = owner;
  FighterObject* a = h.attacker;
  if (ChrCheckGrab(d, a, own) == 0) return false;
  d->grab_link = d->target = address(a);
  d->status[kFighterStatus548] = 0;
  a->holder = address(d);
  d->status[kFighterStatus560] |= 0x20;
  a->status[kFighterStatus548] = 0x10000000;
  if ((own->flags_c & 0x1) == 0) {
    a->status[kFighterStatus560] |= 0x100;
    d->status[kFighterStatus560] |= 0x100;
  }
  if ((own->flags_c & 0x400) != 0) d->status[kFighterStatus556] |= 0x2000;
  h.caught = h.show_guard_effect = 1;
  h.effect_variant = -1;
  h.damage = h.gauge_basis = h.effect_id = 0;
  h.word |= thrown_bits(h.attack->flags_b);
  if (four_players() && (own->flags_b & kCatchLocks) != 0) BtlFourPlayerCountdown = kLock;
  AttachApplyHitStatMods(d, a, h.shot, h.word, 2, 3, 0);
  if ((own->flags_a & 0x100000) != 0 && !event_runs() && BtlStartTagEvent(d, own, a, 0) == 1) h.word |= 0x80;
  return true;
}

void grab_takes(HitContext& h, uint32_t flags_c) {
  FighterObject *a = h.attacker, *d = h.defender;
  const HitVolumeSet* s = h.attack;
  d->status[kFighterStatus548] = 0;
  // Without kGrabDeals the grab itself deals 0, which the 1.2 factor below leaves as it is. With
  // it, bit 0x200 is the landed flag that BtlNonLethalCap requires before a hit may defeat.
  if ((flags_c & kGrabDeals) != 0) {
    h.attacker_flags |= 0xC0;
    h.defender_flags |= 0x200;
  } else {
    h.damage = h.gauge_basis = 0;
  }
  if ((flags_c & kGrabShowsNothing) != 0) {
    h.effect_id = 0;
    h.effect_variant = -1;
  }
  h.word |= thrown_bits(s->flags_b) | 0x10000000;
  if (four_players() && (a->character == 77 || a->character == 79 || (s->flags_b & kThrow) != 0))
    BtlFourPlayerCountdown = kLock;
  AttachApplyHitStatMods(a, d, h.shot, h.word, 2, 3, 0);
  if ((s->flags_a & 0x100000) != 0 && !event_runs() && BtlStartTagEvent(a, s, d, 0) == 1) h.word |= 0x80;
  if (BtlIsEventKindA() != 0 && GameEventBlock.event.step != 0 && BtlEventFinishAllowed(h.shot) != 0) {
    FighterObject* owner = (a->state_flags & 0x68) != 0 ? ChrGetOwner(a) : a;
    if (owner != nullptr) owner->darken_timer = -999;
    h.damage = static_cast<int32_t>(static_cast<float>(h.damage) * 1.2f);
  }
}

// Ties the fighters together: the attacker's links name the defender, and the defender's holder
// names the attacker. It runs before the slot test in grab_attack, so the links exist even when
// that returns kHitGoesOn.
void link_grab(HitContext& h, uint32_t flags_c) {
  FighterObject *a = h.attacker, *d = h.defender;
  const HitVolumeSet* s = h.attack;
  a->grab_link = a->target = a->hit_link = address(d);
  d->holder = address(a);
  h.attacker_flags |= 0xC0;
  a->status[kFighterStatus560] |= 0x20;
  if ((s->flags_a & 0x1) == 0) {
    a->status[kFighterStatus560] |= 0x100;
    d->status[kFighterStatus560] |= 0x100;
  }
  if (h.shot != nullptr) {
    a->connect_action = h.shot->set.reaction_ids[0];
    a->linked_action = h.shot->set.reaction_ids[1];
  }
  if ((s->flags_b & kFrontRules) != 0) h.word |= 0x40;
  if ((flags_c & 0x400) != 0) a->status[kFighterStatus556] |= 0x2000;
  if ((flags_c & kGuardGrab) != 0) {
    h.show_guard_effect = 1;
    h.effect_id = s->effects[1];
    h.effect_variant = s->effect_variants[1];
  }
}

int32_t grab_attack(HitContext& h) {
  FighterObject *a = h.attacker, *d = h.defender;
  const HitVolumeSet* s = h.attack;
  const bool guarded = BtlIsGuarded(d, s) != 0;
  // A local copy, so the forced slots can be withdrawn for this contact without changing the
  // attack.
  uint32_t flags_c = s->flags_c;
  if (((a->status[kFighterStatus564] & 0x4000) != 0 && ChrStatusFlagsA(d, 0x20000) != 0) ||
      ((s->flags_b & kFrontRules) == 0 && ChrStatusFlagsA(d, 0x40000) != 0))
    flags_c &= ~kForcedSlots;
  const bool excluded = (flags_c & 0x100000) != 0 && (a->status[kFighterStatus532] & 0x100000) != 0;
  bool counted = false;
  if ((d->status[kFighterStatus568] & 0x4) == 0) {
    // A kGuardGrab attack needs a guarding defender, other grabs an unguarded one.
    if ((flags_c & kGuardGrab) != 0) {
      if (guarded) counted = ChrCheckGrab(a, d, s) != 0 && !excluded;
    } else if (!guarded) {
      counted = ChrCheckGrab(a, d, s) != 0;
    }
  }
  if (four_players() && BtlFourPlayerCountdown > 0 &&
      (a->character == 77 || a->character == 79 || (s->flags_b & kThrow) != 0))
    counted = false;
  if (counted || (flags_c & kForcedSlots) != 0) {
    link_grab(h, flags_c);
    // A grab forced by one bit alone loses one action: 0x200000 voids linked_action, 0x400000
    // voids connect_action. With both bits set neither is voided.
    if (!counted && (flags_c & kForcedSlots) != kForcedSlots) {
      if ((flags_c & 0x200000) != 0) a->linked_action = -1;
      if ((flags_c & 0x400000) != 0) a->connect_action = -1;
    }
    // For a shot the slot comes from its own set, so a -1 written to linked_action above does not
    // stop it.
    const int32_t slot = h.shot != nullptr ? h.shot->set.reaction_ids[1] : a->linked_action;
    if (slot >= 0) {
      grab_takes(h, flags_c);
      return kHitCaught;
    }
    return kHitGoesOn;
  }
  // With kMayStrike a failed grab may go on as an ordinary hit. A plain grab does so against a
  // guarding defender and is refused by an unguarded one; a kGuardGrab also goes on when excluded.
  if ((s->flags_b & kMayStrike) == 0) return kHitRefused;
  if ((flags_c & 0x4) != 0 || (d->status[kFighterStatus568] & 0x4) != 0) return kHitGoesOn;
  if ((flags_c & kGuardGrab) != 0) return guarded || excluded ? kHitGoesOn : kHitRefused;
  return guarded ? kHitGoesOn : kHitRefused;
}

bool may_escape_by_gauge(const FighterObject* d) {
  const uint32_t all = 0x2480;
  return (d->action == 3 && (d->status[kFighterStatus532] & all) == all) ||
         (d->attack_set.flags_b & 0x1000000) != 0;
}

}  // namespace

extern "C" {

int32_t BtlCatchAndGrab(HitContext* h) {
  if (defender_catches(*h)) return kHitCaught;
  if ((h->attack->flags_b & kGrabAttack) == 0) return kHitGoesOn;
  return grab_attack(*h);
}

int32_t BtlHitFront(const HitContext* h) {
  const HitVolumeSet* s = h->attack;
  if ((s->flags_a & 0x10000) != 0 || (s->flags_b & kFrontRules) == 0) return 0;
  const FighterObject* d = h->defender;
  int32_t direction;
  if (h->shot != nullptr) {
    // Angles here are 16-bit, 65536 to the turn, so 182.044 is 65536 / 360 and a heading of 90
    // becomes 16383.
    direction = static_cast<int32_t>(h->shot->heading * 182.044f);
  } else {
    SdkVec3 centre = {d->position[0], d->position[1], d->position[2]};
    HitSetGetVolume(&centre, s, 0);
    const float x = centre.x - d->position[0], z = centre.z - d->position[2];
    // With the volume's centre practically on the defender there is no direction to measure, so
    // the attacker's facing stands in.
    if (x * x + z * z < 0.001f * 0.001f) {
      direction = h->attacker->facing;
    } else {
      const float degrees = 90.0f - static_cast<float>(MathAtan2Angle16(z, x)) * 360.0f / 65536.0f;
      direction = static_cast<int32_t>(MathWrapDeg(degrees) * 182.044f);
    }
  }
  // The 16-bit cast takes the short way round: 65000 against 500 is 64500, which wraps to -1036,
  // about 5.7 degrees, and counts as front.
  const int16_t difference = static_cast<int16_t>(direction - d->facing);
  float degrees = static_cast<float>(difference) * 360.0f / 65536.0f;
  if (degrees < 0) degrees = -degrees;
  return degrees < 60.0f ? 1 : 0;
}

int32_t BtlHitEscape(HitContext* h) {
  const HitVolumeSet* s = h->attack;
  FighterObject *a = h->attacker, *d = h->defender;
  // kNoEscape contains the throw bit 0x2, so throws are ruled out along with grabs.
  if ((s->flags_b & kFrontRules) == 0 || (s->flags_b & (kNoEscape | kGrabAttack)) != 0) return 0;
  bool escaped = AttachTriggerCheck(d, a, nullptr, kEscapeBits, 0) == 1;
  // Gauge is spent only when no attachment has already granted the escape.
  if (!escaped && may_escape_by_gauge(d) && BtlGetGauge(d) >= kEscapeCost) {
    BtlAddGauge(d, -kEscapeCost);
    escaped = true;
  }
  if (!escaped) return 0;
  HitVolumeSet* set = h->attack;
  const ShotObject* shot = nullptr;
  if (h->shot != nullptr) {
    // The mark belongs on the live shot, since h->shot is read-only here. When there is none the
    // escape still counts, without mark or effect.
    ShotObject* live = ShotLiveOf(h->shot);
    if (live == nullptr) return 1;
    set = &live->set;
    shot = live;
  }
  // The effect is shown only while the set can still hit this defender, and the mark is made
  // before it.
  if (HitSetCanHit(set, d, 0) != 0) {
    HitSetMarkHit(set, d, 0);
    EftSpawnHitEffect(a, d, h->point, h->direction, set, s->effects[0], s->effect_variants[0], shot);
  }
  return 1;
}

}  // extern "C"
