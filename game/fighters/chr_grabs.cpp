/*
 * Decides whether a grab may take its target, and turns a pending grab into a hold. ChrCheckGrab
 * reads the flag words of the hit volume set against the state of both fighters in two passes, and
 * a hit in either gives 0. A pending grab is a bit in +560 plus the victim's address in grab_link;
 * ChrUpdateGrabLink either drops both together or hands the pair to ChrLinkGrab. That call clears
 * the stop counters of both, points the victim at its grabber and sets the hold bits, some of
 * which later steps read again.
 */
#include "fighters/chr_grabs.h"

#include "battle/attach/attach_triggers.h"
#include "battle/chr_hit_response.h"
#include "battle/pair_event.h"
#include "fighters/chr_for_each.h"
#include "fighters/chr_status.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

namespace {

constexpr uint32_t kGrabPending = 0x20, kHeld = 0x40, kMutualHold = 0x80, kThrowHold = 0x400;  // +560
constexpr uint32_t kGrabbing = 0x200, kHoldCapable = 0x2000;                                    // +556

uint32_t s(const FighterObject* f, int32_t offset) { return f->status[(offset - 532) / 4]; }
uint32_t& w(FighterObject* f, int32_t offset) { return f->status[(offset - 532) / 4]; }

bool airborne(const FighterObject* f) { return (s(f, 532) & 0x8) != 0 || (s(f, 540) & 0x4) != 0; }

bool rush_event() {
  const int32_t kind = BtlPairEvent()->kind;
  return kind == 1 || kind == 2 || kind == 8;
}

// The hit-response and protected-status refusals both grab kinds share.
bool response_refuses(FighterObject* t, uint32_t wb, uint32_t wc) {
  if ((wc & 0x800) != 0 && ChrGetHitResponse(t) != 0) return true;
  return ChrStatusFlagsA(t, 0x20000) != 0 || ((wb & 0x4) == 0 && ChrStatusFlagsA(t, 0x40000) != 0);
}

bool refused(FighterObject* a, FighterObject* t, uint32_t wb, uint32_t wc) {
  const uint32_t t552 = s(t, 552);
  // The set's flags choose one of three routes: c bit 0x40000 looks at two +552 bits alone, b bit
  // 0x10 adds the test of +532 0x2000, and the rest use the shared refusals with +552 0x40. The
  // tests after the branches apply to all three.
  if ((wc & 0x40000) != 0) {
    if ((t552 & (0x80 | 0x40)) != 0) return true;
  } else if ((wb & 0x10) != 0) {
    if ((t552 & 0x80) != 0 && (wb & 0x40) == 0) return true;
    // A target in one of these three actions can be grabbed in spite of its +532 bit 0x2000.
    const bool cancellable = t->action == 4 || t->action == 176 || t->action == 177;
    if ((wc & 0x4000000) == 0 && (s(a, 536) & 0x1) == 0 && (s(a, 532) & 0x8000) == 0 && (s(t, 532) & 0x2000) != 0 &&
        !cancellable) {
      return true;
    }
    if (response_refuses(t, wb, wc)) return true;
  } else if (response_refuses(t, wb, wc) || (t552 & 0x40) != 0) {
    return true;
  }
  if (t->event_locks[1] >= 1 && (wc & (0x80000 | 0x40)) == 0) return true;
  if ((s(t, 568) & 0x4) != 0 && (wc & 0x800000) == 0) return true;
  // The trigger check comes last, so it runs only for a grab that every test above has let
  // through.
  return AttachTriggerCheck(t, a, nullptr, 0x2000, 0) == 1;
}

// The tests that lower an allowed grab to 0.
bool lowered(FighterObject* a, FighterObject* t, uint32_t wb, uint32_t wc) {
  const bool ignores_events = (wb & 0x2000000) != 0;
  const bool reached = BtlEventReachedStep() != 0;
  // With the attacker's +560 bit 0x200 set, the target must have +532 0x100000. Otherwise b bit
  // 0x10 decides whether a rush event or the target's own +532 bits stand in the way. Ignoring
  // events, or an event that has reached its step, lifts all three tests.
  if ((s(a, 560) & 0x200) == 0) {
    if ((wb & 0x10) == 0) {
      if (!ignores_events && !reached && (wc & 0x100) == 0 && (s(t, 532) & 0x120000) != 0) return true;
    } else if (!ignores_events && !reached && rush_event()) {
      return true;
    }
  } else if (!ignores_events && !reached && (s(t, 532) & 0x100000) == 0) {
    return true;
  }
  // Bits 0x8 and 0x10 concern the attacker, 0x20 and 0x40 the target. The first of each pair
  // refuses one in the air, the second one on the ground, so a set with both bits of a pair
  // refuses every grab.
  if ((wc & 0x8) != 0 && airborne(a)) return true;
  if ((wc & 0x10) != 0 && !airborne(a)) return true;
  if ((wc & 0x20) != 0 && airborne(t)) return true;
  if ((wc & 0x40) != 0 && !airborne(t)) return true;
  if ((wc & 0x100) != 0 && (s(t, 532) & 0x100000) == 0) return true;
  if ((wc & 0x80) != 0 && a->linked_action == t->action) return true;
  if ((wc & 0x200) != 0 && (s(t, 532) & 0x20000) != 0 && t->guard_stun_frames > 0) return true;
  if (ignores_events || (wc & 0x8000000) != 0) return false;
  return (s(t, 532) & 0x600000) != 0 || (s(t, 560) & 0x4000) != 0;
}

void drop_pending(FighterObject* f) {
  w(f, 560) &= ~kGrabPending;
  f->grab_link = 0;
}

struct PendingSearch {
  FighterObject* self;
  FighterObject* other;
};

void find_other_pending(FighterObject* f, uint32_t user) {
  auto* search = reinterpret_cast<PendingSearch*>(user);
  if (f != search->self && search->other == nullptr && (s(f, 560) & kGrabPending) != 0) search->other = f;
}

void clear_stops(FighterObject* f) {
  // This spans the six 4-byte words starting at stop_counter, so it depends on the order and size
  // of those fields in FighterObject.
  memset(&f->stop_counter, 0, 24);  // +10920 to +10940
  f->hit_stop = 0;
  memset(f->pending_hit_stop, 0, sizeof f->pending_hit_stop);
}

}  // namespace

extern "C" {

int32_t BtlEventReachedStep(void) {
  const PairEventState* e = BtlPairEvent();
  if (e->kind == 1 || e->kind == 2) return e->step >= 5 ? 1 : 0;
  return e->kind == 8 && e->step >= 29 ? 1 : 0;
}

int32_t ChrCheckGrab(FighterObject* attacker, FighterObject* target, const HitVolumeSet* set) {
  if (attacker == nullptr || target == nullptr || set == nullptr) return 0;
  const uint32_t wb = set->flags_b, wc = set->flags_c;
  if (refused(attacker, target, wb, wc)) return 0;
  return lowered(attacker, target, wb, wc) ? 0 : 1;
}

void ChrUpdateGrabLink(FighterObject* fighter) {
  if (fighter == nullptr || (s(fighter, 560) & kGrabPending) == 0) return;
  const bool may_hold = (s(fighter, 556) & kHoldCapable) != 0;
  const bool victim_off = (s(fighter, 540) & 0x200) != 0 || (s(fighter, 560) & kHeld) != 0 ||
                          ((s(fighter, 532) & 0x100000) != 0 && (fighter->attack_set.flags_b & 0x2) != 0);
  // A fighter with the hold-capable bit keeps its pending grab even while it is held itself.
  if (!may_hold && victim_off) {
    drop_pending(fighter);
    return;
  }
  PendingSearch search = {fighter, nullptr};
  // The visit carries the address of this local in its 32-bit user word, which works because the
  // visit ends before the function returns. The first other pending fighter in list order is kept.
  ChrForEach(find_other_pending, reinterpret_cast<uint32_t>(&search));
  // The other need not be this fighter's victim. One pair is dropped at a time: with three grabs
  // pending, the first update drops two and the third can still link.
  if (search.other != nullptr) {
    drop_pending(search.other);
    drop_pending(fighter);
    return;
  }
  ChrLinkGrab(fighter, reinterpret_cast<FighterObject*>(fighter->grab_link));
}

void ChrLinkGrab(FighterObject* grabber, FighterObject* victim) {
  if (grabber == nullptr || victim == nullptr) return;
  clear_stops(grabber);
  clear_stops(victim);
  victim->linked_action = grabber->linked_action;
  victim->hold_link = victim->holder = reinterpret_cast<uint32_t>(grabber);
  w(victim, 560) |= kHeld;
  // The victim keeps a pending grab of its own only when both sides are hold-capable.
  if ((s(grabber, 556) & kHoldCapable) == 0 || (s(victim, 556) & kHoldCapable) == 0) w(victim, 560) &= ~kGrabPending;
  if ((grabber->attack_set.flags_c & 0x2) != 0) {
    w(grabber, 560) |= kThrowHold;
    const uint32_t vb = victim->attack_set.flags_b;
    const bool mutual = ((vb & 0x8) != 0 && (vb & 0x10) == 0 && (victim->attack_set.state & kHitSetEnded) == 0) ||
                        ChrStatusFlagsA(victim, 0x40) != 0;
    // The bit goes on both sides, and it has to be settled before the victim's copy is read below.
    if (mutual) w(grabber, 560) |= kMutualHold, w(victim, 560) |= kMutualHold;
  } else {
    w(grabber, 560) &= ~kThrowHold;
  }
  if ((s(victim, 540) & 0x1) == 0 && (s(victim, 560) & kMutualHold) == 0) w(victim, 552) |= 0x200;
  // Set on the grabber whether or not the hold is a throw or mutual.
  w(grabber, 556) |= kGrabbing;
}

}  // extern "C"
