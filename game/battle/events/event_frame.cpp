// The event driver's frame: a peer's event start, the clash tick, the start of a marked
// fighter's pending event and the step changes the action layer writes.
#include "battle/battle_state.h"
#include "battle/chr_aim_target.h"
#include "battle/chr_opponents.h"
#include "battle/events/event_driver.h"
#include "battle/pair_event.h"
#include "fighters/chr_pair_events.h"
#include "fighters/chr_slots.h"
#include "network/adhoc_link.h"
#include "network/adhoc_state_msg.h"
#include "render3d/model/mdl_pose.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kTrigger = 0x80, kReacting = 0x200;   // +548
constexpr uint32_t kTakenHit = 0x200;                    // +540
constexpr uint32_t kRequest = 0x400;                     // +528
constexpr uint32_t kCameraSide = 0x40;                   // +544
constexpr uint32_t kPlacedForFinish = 0x400;             // +552
constexpr int32_t kWirelessMode = 7, kSeveralConsoles = 2, kHostPlayer = 0, kPeerEventTimer = 30;
constexpr int32_t kClash = 7, kTeamAttack = 9, kTeamAttackStart = 41, kMarkedStep = 0x10000;
constexpr float kFinishX = 0.64f;

PairEventState& e() { return GameEventBlock.event; }

uint32_t address_of(const FighterObject* f) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f)); }

void take_peer_event() {
  // Only a wireless battle across several consoles has peer events; elsewhere the message is not
  // even asked for.
  if (GameBattle.game_mode != kWirelessMode || AdhocGetLinkKind() != kSeveralConsoles) return;
  AdhocEventRecord record;
  if (AdhocTakeStateMsg5(kHostPlayer, &record) != 0) BtlTakePeerEvent(&record);
}

// The mark only says that an event is due; which fighters take part comes from the pending slots.
// Kinds other than 1, 2, 8 and 9 start nothing.
void start_marked_event() {
  FighterObject* marked = nullptr;
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* f = ChrGetBySlot(slot);
    if (f != nullptr && marked == nullptr && (f->status[kFighterStatus548] & kTrigger) != 0) marked = f;
  }
  bool started = false;
  if (marked != nullptr) {
    const int32_t kind = e().pending_kind;
    if (kind == kTeamAttack) started = BtlEventStartKind9() != 0;
    if (kind == 1 || kind == 2 || kind == 8) started = BtlEventStartPaired() != 0;
  }
  // Marks are dropped from all slots whether or not an event started, so a mark counts for a
  // single attempt.
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* f = ChrGetBySlot(slot);
    if (f != nullptr) f->status[kFighterStatus548] &= ~kTrigger;
  }
  if (started) return;
  // A pending event that could not start is discarded, not kept for the next frame.
  e().pending_kind = 0;
  e().pending_slots[0] = e().pending_slots[1] = -1;
}

// The words every step change clears; the step marker is set again for the listed changes.
void new_step_words() { e().intro_frames = e().step_timer = e().end_counter = 0; }

// Compares the step still stored with the one requested, so it is only meaningful before step
// takes the value of next_step.
bool step_goes(int32_t from, int32_t to) { return e().step == from && e().next_step == to; }

void place(FighterObject* f, float x) {
  f->position[0] = x;
  f->position[2] = 0.0f;
  // The model keeps its own root position, so it is moved along with the fighter; a fighter
  // without a model just gets the new position.
  if (f->model != 0) MdlSetRootPos(reinterpret_cast<ModelInstance*>(f->model), reinterpret_cast<SdkVec3*>(f->position));
  f->status[kFighterStatus552] |= kPlacedForFinish;
}

// Kind 2's finish: A drops gently where the camera side puts it, B flies back from the centre.
void place_for_finish(FighterObject* a, FighterObject* b) {
  a->speed_x = a->speed_x_change = a->speed_y = 0.0f;
  a->speed_y_change = -0.024f;
  b->speed_x = -0.384f;
  b->speed_x_change = 0.0f;
  b->speed_y = -0.256f;
  b->speed_y_change = 0.0f;
  b->revival_hit_timer = 0x10000;
  place(a, (a->status[kFighterStatus544] & kCameraSide) != 0 ? kFinishX : -kFinishX);
  place(b, 0.0f);
}

}  // namespace

extern "C" {

int32_t BtlTakePeerEvent(const AdhocEventRecord* record) {
  FighterObject* a = ChrGetBySlot(record->first);
  FighterObject* b = ChrGetBySlot(record->second);
  // Both fighters are looked up before anything is written, so a dropped record leaves the pending
  // event untouched.
  if (a == nullptr || b == nullptr) return 0;
  e().pending_kind = record->kind;
  e().pending_slots[0] = a->slot;
  e().pending_slots[1] = b->slot;
  // The control pass lowers these locks by one each time, except while the fighter is in hit-stop.
  a->event_locks[0] = b->event_locks[0] = kPeerEventTimer;
  a->hit_link = address_of(b);
  b->hold_link = address_of(a);
  a->guarded_action = -1;
  // With this mark on B, start_marked_event() picks the event up in the same frame, provided no
  // other event is running.
  b->status[kFighterStatus548] = (b->status[kFighterStatus548] | kTrigger) & ~kReacting;
  b->status[kFighterStatus540] |= kTakenHit;
  FighterObject* const pair[] = {a, b};
  for (FighterObject* f : pair) {
    // Any action still requested is withdrawn from both, so it cannot compete with the event.
    f->state_flags &= ~kRequest;
    f->requested_action = -1;
    f->net_synced = 0;
  }
  return 1;
}

void BtlEventEnd(int32_t clear_stops) {
  e().kind = 0;
  // With -1 in both slots the running event names no fighter, which BtlStopOthers checks for.
  e().slots[0] = e().slots[1] = -1;
  if (clear_stops != 0) memset(e().saved_stops, 0, sizeof e().saved_stops);
}

int32_t BtlEventStartKind9(void) {
  PairEventState& ev = e();
  ev.kind = ev.pending_kind;
  ev.slots[0] = ev.pending_slots[0];
  ev.slots[1] = ev.pending_slots[1];
  // Equal step words mean no change is waiting: BtlEventFrame steps the event only once next_step
  // is given another value.
  ev.step = ev.next_step = kTeamAttackStart;
  ev.pending_kind = ev.pending_slots[0] = ev.pending_slots[1] = 0;
  ev.replayed = 0;
  FighterObject* a = ChrEventFirst();
  FighterObject* b = ChrEventSecond();
  // The event still counts as started when a fighter is missing; only the targets are left alone.
  if (a == nullptr || b == nullptr) return 1;
  // The aim targets are saved before the pair are made each other's opponents.
  ev.saved_targets[0] = address_of(ChrGetAimTarget(a));
  ev.saved_targets[1] = address_of(ChrGetAimTarget(b));
  ChrChangeOpponent(a, b);
  ChrChangeOpponent(b, a);
  return 1;
}

int32_t BtlEventStartPaired(void) { return ChrStartPairEvent(); }

int32_t BtlEventStepKind9(void) {
  // Must come before the marker is set, because the marker lives in step_timer, one of the words
  // cleared here.
  new_step_words();
  if (step_goes(42, 43) || step_goes(45, 46)) e().step_timer = kMarkedStep;
  // A next step of 0 ends the event. Unlike the paired kinds, this one leaves the saved stops as
  // they are.
  if (e().next_step == 0) BtlEventEnd(0);
  e().step = e().next_step;
  return 1;
}

int32_t BtlEventStepPaired(void) {
  new_step_words();
  if (step_goes(5, 6) || step_goes(24, 25) || step_goes(29, 30)) e().step_timer = kMarkedStep;
  FighterObject* a = ChrEventFirst();
  FighterObject* b = ChrEventSecond();
  // Only kind 2 going from step 6 to 7 places the pair; the same change in kinds 1 and 8 just
  // moves the step on.
  if (step_goes(6, 7) && e().kind == 2 && a != nullptr && b != nullptr) {
    place_for_finish(a, b);
  } else if (e().next_step == 0) {
    BtlEventEnd(1);
  }
  // Stored last, since the tests above need the old step. After an end this leaves step at 0 as
  // well.
  e().step = e().next_step;
  return 1;
}

void BtlEventFrame(void) {
  take_peer_event();
  // Taking a peer's event fills only the pending words, so a running event goes on undisturbed.
  // One branch runs per frame: an event started here gets its first step change in a later frame
  // at the earliest.
  const int32_t kind = e().kind;
  if (kind == kClash) {
    BtlClashStep();
  } else if (kind == 0) {
    start_marked_event();
  } else if (e().next_step != e().step) {
    if (kind == kTeamAttack) BtlEventStepKind9();
    if (kind == 1 || kind == 2 || kind == 8) BtlEventStepPaired();
  }
}

}  // extern "C"
