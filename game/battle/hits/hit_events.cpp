/*
 * Decides which events a landed hit starts, and records them as pending kinds, status bits and
 * event locks. BtlHitEvents runs the steps in a fixed order, and they share GameEventBlock.event.
 * Once a step has written a pending kind, no_event_runs() turns false, so the tag event and the
 * special reaction later in the same hit are skipped. A four-player lock can stop the sequence
 * early, and the result 0 tells the caller to end the resolution.
 */
#include "battle/hits/hit_events.h"

#include "battle/attach/attach_triggers.h"
#include "battle/battle_state.h"
#include "battle/btl_score.h"
#include "battle/char_info.h"
#include "battle/chr_signals.h"
#include "battle/four_player_countdown.h"
#include "battle/goal_events.h"
#include "battle/hits/reaction_word.h"
#include "battle/pair_event.h"
#include "battle/side_flags.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_status.h"
#include "network/adhoc_link.h"
#include "network/adhoc_state_msg.h"

namespace {

// Flags A.
constexpr uint32_t kStartsEvent = 0x40000, kStartsTag = 0x100000, kSpecialReaction = 0x1000000;
constexpr uint32_t kGrab = 0x8;              // flags B
constexpr uint32_t kEventStarted = 0x80;     // reaction word
constexpr uint32_t kCompanionOrSetup = 0x8 | 0x20;  // +528
constexpr uint32_t kDefeated = 0x1000;       // +528
constexpr uint32_t kHeldByEvent = 0x200;     // +540
constexpr int32_t kCounterNotice = 16, kOpenCounterNotice = 17, kCounterPoints = 800;
constexpr int32_t kEventGoal = 13, kSpecialGoal = 12, kLock = 30, kWirelessMode = 7, kSeveralConsoles = 2;

PairEventState& events() { return GameEventBlock.event; }
// A pending kind blocks a new start just as a running one does.
bool no_event_runs() { return events().kind == 0 && events().pending_kind == 0; }
bool four_players() { return (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0; }
bool in_play(const FighterObject* f, int32_t action) { return f != nullptr && f->action == action; }

void pend(int32_t kind, const FighterObject* first, const FighterObject* second) {
  events().pending_kind = kind;
  events().pending_slots[0] = first->slot;
  events().pending_slots[1] = second->slot;
}

// Bit 0x40000000 wins over kReactCounter: with both set the player gets notice 17 and no points,
// with kReactCounter alone notice 16 and 800 points. A defender with state flag 0x8 gives neither.
void counter_notices(const HitContext& h) {
  if (GameEventBlock.counter_hit_rule != 1 || (h.defender->state_flags & 0x8) != 0) return;
  if ((h.word & kReactCounter) != 0 && (h.word & 0x40000000) == 0) {
    BtlBroadcastNotice(kCounterNotice, h.attacker->player);
    BtlAddScore(h.attacker, kCounterPoints, 1, 1);
  } else if ((h.word & 0x40000000) != 0) {
    BtlBroadcastNotice(kOpenCounterNotice, h.attacker->player);
  }
}

// Shared by the paired events and the special reactions, so a change here moves both.
bool defender_may_be_taken(const FighterObject* d) {
  return (d->status[kFighterStatus532] & 0x1) != 0 && (d->status[kFighterStatus532] & 0x20) == 0 &&
         (d->status[kFighterStatus540] & 0x4) == 0;
}

// A four-player lock or a guest console refuses the event and ends the resolution.
bool locked_out() {
  return four_players() &&
         (BtlFourPlayerCountdown > 0 || (GameBattle.game_mode == kWirelessMode && AdhocIsGuest() != 0));
}

// The attacker goes first and the defender second, both in the pending slots and in the message to
// the peers. The countdown set here is what locked_out() reads, so in a four-player battle further
// paired starts are refused while it stays above zero.
void start_paired(HitContext& h, int32_t kind) {
  FighterObject *a = h.attacker, *d = h.defender;
  GoalNoteEvent(a, kEventGoal);
  pend(kind, a, d);
  a->event_locks[0] = d->event_locks[0] = kLock;
  h.word |= kEventStarted;
  BtlSendEventStart(kind, a, d);
  BtlFourPlayerCountdown = kLock;
}

void start_partner_event(HitContext& h, FighterObject* partner) {
  FighterObject *a = h.attacker, *d = h.defender;
  pend(8, a, d);
  h.word |= kEventStarted;
  // The role bits 0x800 and 0x1000 are cleared on all four fighters before two of them get new
  // ones, so no role from an earlier event stays on. The defender's partner may be null; `partner`
  // must not be, and paired_event() picks kind 8 only when it has found one.
  FighterObject* const cleared[] = {a, partner, d, ChrGetPartner(d)};
  for (FighterObject* f : cleared)
    if (f != nullptr) f->status[kFighterStatus564] &= ~0x1800u;
  a->status[kFighterStatus564] |= 0x800;
  partner->status[kFighterStatus564] |= 0x1000;
  a->event_locks[0] = d->event_locks[0] = kLock;
}

// 0 when the resolution ends with the lock.
int32_t paired_event(HitContext& h) {
  FighterObject *a = h.attacker, *d = h.defender;
  // These refusals return 1, not 0: the hit goes on without a paired event.
  if ((h.attack->flags_a & kStartsEvent) == 0 || ProgCharHasFlag(d->character, 0x40) != 0 ||
      AttachTriggerCheck(d, a, nullptr, 0x2000, 0) != 0 || !no_event_runs() || (a->status[kFighterStatus540] & kHeldByEvent) != 0 ||
      (d->state_flags & kCompanionOrSetup) != 0 || ChrHasRevival(d) != 0)
    return 1;
  if (a->action == 178 || ProgCharHasFlag(d->character, 0x2) != 0) {
    // Kind 1 is the default. An attacker with its side flag set and a partner present gets kind 8
    // if the partner is in action 19, else kind 0, which starts nothing.
    int32_t kind = 1;
    FighterObject* partner = nullptr;
    if (ChrSideFlagSet(a) != 0 && (partner = ChrGetPartner(a)) != nullptr) kind = in_play(partner, 19) ? 8 : 0;
    // The lock is tested before the defender, so it ends the resolution even when the kind is
    // already 0 or the defender could not be taken.
    if (locked_out()) return 0;
    if (!defender_may_be_taken(d)) kind = 0;
    if (kind == 1) start_paired(h, 1);
    if (kind == 8) start_partner_event(h, partner);
  } else if (a->action == 180) {
    if (locked_out()) return 0;
    if (defender_may_be_taken(d)) start_paired(h, 2);
  }
  return 1;
}

void special_reaction(HitContext& h) {
  FighterObject *a = h.attacker, *d = h.defender;
  if ((h.attack->flags_a & kSpecialReaction) == 0 || !no_event_runs() || (a->status[kFighterStatus540] & kHeldByEvent) != 0 ||
      (d->state_flags & kCompanionOrSetup) != 0 || ChrHasRevival(d) != 0)
    return;
  // The pick can write status bits on the defender and its partner, so the tests that refuse the
  // reaction have to come first.
  const int32_t action = BtlPickSpecialReaction(a, d, h.attack, 0);
  if (action == -1) return;
  d->guarded_action = action;
  d->guard_stun_pending = 60;
  // BtlHitRecords reads this bit again: with certain defender states it lets the hit effect show
  // although the set can no longer hit the defender.
  h.defender_flags |= 0x200;
  h.word |= 0x800200;
  d->status[kFighterStatus544] |= 0x1000;
  GoalNoteEvent(a, kSpecialGoal);
  d->boost_timer = 0;
  a->event_locks[0] = a->event_locks[1] = d->event_locks[0] = d->event_locks[1] = 5;
}

}  // namespace

extern "C" {

void BtlSendEventStart(int32_t kind, const FighterObject* first, const FighterObject* second) {
  // Nothing is sent outside game mode 7 or for a link kind other than 2. The slots are narrowed to
  // signed bytes.
  if (GameBattle.game_mode != kWirelessMode || AdhocGetLinkKind() != kSeveralConsoles) return;
  AdhocEventRecord record{};
  record.kind = static_cast<int8_t>(kind);
  record.first = static_cast<int8_t>(first->slot);
  record.second = static_cast<int8_t>(second->slot);
  AdhocSendStateMsg5(&record);
}

int32_t BtlStartTagEvent(FighterObject* x, const HitVolumeSet* s, FighterObject* y, int32_t) {
  // Only kind 9 is tested here, while pend() below overwrites any pending kind. BtlHitEvents rules
  // out the other kinds with no_event_runs() before it calls.
  if (x == nullptr || y == nullptr || events().kind == 9 || events().pending_kind == 9 || ChrInBoostMode(x) == 0 ||
      (y->state_flags & kCompanionOrSetup) != 0)
    return 0;
  const uint32_t sides = GameBattle.side_flags;
  // Players 0 and 2 depend on side flag 0x4, players 1 and 3 on 0x8; another player number is
  // never ready.
  const bool side_ready = ((x->player == 0 || x->player == 2) && (sides & 0x4) != 0) ||
                          ((x->player == 1 || x->player == 3) && (sides & 0x8) != 0);
  FighterObject* partner = ChrGetPartner(x);
  if (!side_ready || partner == nullptr) return 0;
  // An attack with flags B 0x4 gets past a defender with status 0x40000, but not past 0x20000.
  // With a null attack set both refuse the event.
  const bool throw_guard = s != nullptr && (s->flags_b & 0x4) != 0;
  if ((!throw_guard && ChrStatusFlagsA(y, 0x40000) != 0) || ChrStatusFlagsA(y, 0x20000) != 0) return 0;
  pend(9, x, y);
  FighterObject* const cleared[] = {x, partner, y, ChrGetPartner(y)};
  for (FighterObject* f : cleared)
    if (f != nullptr) f->status[kFighterStatus564] &= ~0xE000u;
  x->status[kFighterStatus564] |= 0x2000;
  partner->status[kFighterStatus564] |= 0x4000;
  x->event_locks[0] = x->event_locks[1] = 2;
  return 1;
}

int32_t BtlPickSpecialReaction(FighterObject*, FighterObject* d, const HitVolumeSet*, int32_t) {
  if (!defender_may_be_taken(d)) return -1;
  FighterObject* partner = ChrGetPartner(d);
  // Players 2 and 3 qualify without the side flag. This branch is not a plain query: it marks both
  // fighters and locks the partner for 60, so call it only when the reaction will be used. If it
  // does not apply, boost mode alone decides between 396 and -1.
  if (partner != nullptr && (partner->action == 19 || partner->action == 388) && !four_players() &&
      (ChrSideFlagSet(d) != 0 || d->player == 2 || d->player == 3)) {
    d->status[kFighterStatus552] |= 0x400;
    partner->status[kFighterStatus552] |= 0x410;
    partner->event_locks[0] = 60;
    return 394;
  }
  return ChrInBoostMode(d) != 0 ? 396 : -1;
}

int32_t BtlHitEvents(HitContext* h) {
  FighterObject* a = h->attacker;
  counter_notices(*h);
  if (paired_event(*h) == 0) return 0;
  // This is the running kind, not the pending one, so an event that was pended just above does not
  // set the step timer.
  const int32_t kind = events().kind;
  if (!(a->character == 87 && a->action == 161) && (kind == 1 || kind == 2 || kind == 8)) events().step_timer = 3;
  if ((h->attack->flags_a & kStartsTag) != 0 && no_event_runs() && (a->status[kFighterStatus540] & kHeldByEvent) == 0 &&
      (h->attack->flags_b & kGrab) == 0 && (a->state_flags & kDefeated) == 0 &&
      BtlStartTagEvent(a, h->attack, h->defender, 0) == 1)
    h->word |= kEventStarted;
  special_reaction(*h);
  return 1;
}

}  // extern "C"
