// The others' hold during a two-fighter event: held objects (+552 0x2 with the event's mark
// +544 0x80), their stops saved by slot and given back, and the pair's own speed and stop.
#include "battle/motion_rate.h"
#include "battle/pair_event.h"
#include "battle/pair_event_holds.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_pair_events.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_slots.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kCompanion = 0x8, kRemoved = 0x80;  // +528
constexpr uint32_t kHeld = 0x2;                        // +552
constexpr uint32_t kHeldByEvent = 0x80;                // +544
constexpr uint32_t kStopExempt = 0x1800;               // +564
constexpr uint32_t kAirControl = 0x8;                  // +532
constexpr int32_t kClash = 7, kTagRush = 8, kMotionStepWord = 12;
constexpr float kFrameStep = 1.0f / 60.0f;

PairEventState& e() { return GameEventBlock.event; }
uint32_t& status(FighterObject* f, int32_t word) { return f->status[word]; }
bool in_slot_range(int32_t slot) { return slot >= 0 && slot < kObjectSlots; }

// Fighters are held except A's partner, whom only a clash holds. A companion with an owner is
// always held in a clash; in other events those of A or the partner are held only once removed,
// while B's and ownerless ones always are.
bool should_hold(const FighterObject* x, const FighterObject* a, const FighterObject* partner) {
  const bool clash = e().kind == kClash;
  if ((x->state_flags & kCompanion) == 0) return x != partner || clash;
  const FighterObject* owner = ChrGetOwner(x);
  if (owner != nullptr && clash) return true;
  if (owner != nullptr && (owner == a || owner == partner)) return (x->state_flags & kRemoved) != 0;
  return true;
}

// The rush kinds leave alone the event objects (characters 87-90) of A or of an exempt owner.
bool keeps_running(const FighterObject* x, const FighterObject* a) {
  if (BtlIsEventKindA() == 0 || x->character < 87 || x->character > 90) return false;
  const FighterObject* owner = ChrGetOwner(x);
  return owner != nullptr && (owner == a || (owner->status[kFighterStatus564] & kStopExempt) != 0);
}

// Visits every object of slots 0-11 but the pair's that the stop and resume act on.
template <typename Visit>
void each_stopped(Visit visit) {
  const FighterObject* a = ChrEventFirst();
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* x = ChrGetBySlot(slot);
    // The pair is recognised by slot number, so the event's slots must still be set when this
    // runs.
    if (x == nullptr || slot == e().slots[0] || slot == e().slots[1]) continue;
    if ((x->status[kFighterStatus564] & kStopExempt) != 0 || keeps_running(x, a)) continue;
    visit(slot, x);
  }
}

void set_motion_speed(FighterObject* f, float speed) {
  if (f == nullptr || f->side_record == 0) return;
  // The speed is a factor on a sixtieth of a second: 0.5 stores 1/120.
  const float step = speed * kFrameStep;
  memcpy(reinterpret_cast<uint8_t*>(f->side_record) + kMotionStepWord, &step, 4);
  BtlApplyMotionSpeed(f);
  // Read back after the new speed is applied, so the fighter's time step matches it.
  f->time_step = BtlMotionRate(f);
}

// Clears a run of neighbouring floats, both ends included. It relies on the field order in
// FighterObject: moving a field into or out of such a run changes what is cleared.
void zero(float* from, const float* to_including) { memset(from, 0, (to_including - from + 1) * sizeof(float)); }

}  // namespace

extern "C" {

void BtlSetEventMotionSpeed(float speed) {
  FighterObject* a = ChrEventFirst();
  FighterObject* b = ChrEventSecond();
  if (a == nullptr || b == nullptr) return;
  set_motion_speed(a, speed);
  set_motion_speed(b, speed);
  if (e().kind == kTagRush) set_motion_speed(ChrGetPartner(a), speed);
}

int32_t BtlFreezeOthers(void) {
  FighterObject* a = ChrEventFirst();
  FighterObject* b = ChrEventSecond();
  const FighterObject* partner = ChrGetPartner(a);  // none in four-player battles
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* x = ChrGetBySlot(slot);
    if (x == nullptr || x == a || x == b || !should_hold(x, a, partner)) continue;
    // An object already held for another reason does not get the event's mark, so BtlUnfreezeAll
    // will not release a hold that this event did not set.
    if ((status(x, kFighterStatus552) & kHeld) != 0) continue;
    status(x, kFighterStatus552) |= kHeld;
    status(x, kFighterStatus544) |= kHeldByEvent;
  }
  return 1;
}

int32_t BtlUnfreezeAll(void) {
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* x = ChrGetBySlot(slot);
    if (x == nullptr || (status(x, kFighterStatus544) & kHeldByEvent) == 0) continue;
    status(x, kFighterStatus544) &= ~kHeldByEvent;
    status(x, kFighterStatus552) &= ~kHeld;
  }
  return 1;
}

void BtlStopOthers(int32_t value) {
  // BtlEventEnd leaves -1 in the slots; without this test no fighter would be spared as one of the
  // pair.
  if (!in_slot_range(e().slots[0]) || !in_slot_range(e().slots[1])) return;
  each_stopped([value](int32_t slot, FighterObject* x) {
    const int32_t left = x->stop_counter - 1;
    // A waiting stop is saved first, else what remains of the running one less a tick. A waiting 5
    // saves 5; a counter of 10 with none waiting saves 9; a counter of 1 saves 0.
    e().saved_stops[slot] = x->stop_counter_b >= 1 ? x->stop_counter_b : left >= 1 ? left : 0;
    // Written as a waiting stop, which the control pass moves into stop_counter once its delay is
    // over.
    x->stop_counter_b = value;
  });
}

// Has to run before BtlEventEnd, which empties the slots and can zero the saved stops; the clash
// keeps this order.
void BtlResumeOthers(void) {
  each_stopped([](int32_t slot, FighterObject* x) {
    // Zeroing the running counter ends the event's stop at once, and the saved one then waits to
    // be started by the control pass.
    x->stop_counter = 0;
    x->stop_counter_b = e().saved_stops[slot];
  });
}

void BtlEventStopPair(void) {
  FighterObject* a = ChrEventFirst();
  FighterObject* b = ChrEventSecond();
  if (a == nullptr || b == nullptr) return;
  if (e().kind == 1 || e().kind == kTagRush) {
    zero(&a->speed_x, &a->speed_x_change);
    zero(&a->speed_z, &a->speed_forward_change);
    // In kinds 1 and 8, A keeps its vertical and carried speed while +532 0x8 is set.
    if ((a->status[kFighterStatus532] & kAirControl) == 0) {
      zero(&a->speed_y, &a->speed_y_change);
      a->carried_speed = 0.0f;
    }
    zero(&b->speed_x, &b->speed_forward_change);
  } else {
    zero(&a->speed_x, &a->speed_forward_change);
    a->carried_speed = 0.0f;
    zero(&b->speed_z, &b->speed_forward_change);
    // For the other kinds B keeps a negative speed_x and a positive speed_y: -0.3 and 0.2 both
    // survive, while 0.3 and -0.2 are cleared together with their changes.
    if (b->speed_x >= 0.0f) zero(&b->speed_x, &b->speed_x_change);
    if (b->speed_y <= 0.0f) zero(&b->speed_y, &b->speed_y_change);
  }
  b->carried_speed = 0.0f;
  // The two are turned to each other whatever the kind, after the speeds are settled.
  ChrFaceToward(a, b, 0);
  ChrFaceToward(b, a, 0);
}

}  // extern "C"
