/*
 * Readies a fighter's shots for a battle frame and decides which of them may take part in
 * contacts. ChrShotsFramePrepare clears the fighter's clash bits and walks its list.
 * ShotFramePrepare disarms each shot first and leaves it so if it is paused or held; otherwise it
 * clears the old event, checks for a finished return, ticks the timers and the set, and arms the
 * shot again.
 */
#include "battle/shots/shot_prepare.h"

#include "battle/battle_state.h"
#include "core/spine/pause.h"
#include "fighters/hit_set.h"

namespace {

constexpr uint32_t kEventBits = 0x1FF, kEnded = 0x80000000u, kTouchedOnce = 0x40000, kReturning = 0x10000,
                   kArrivedReturn = 0x10000000, kArrived = 0x80;
constexpr uint32_t kFrameStateBits = 0x80000 | 0x4000 | 0x2000 | 0x10000000;
constexpr uint32_t kArmed = 0x4000000;                       // mode flags
constexpr uint32_t kNotHeldByRule400 = 0x40, kHeldWithOwnerStop = 0x100, kOwnerHitStopRule = 0x80,
                   kHeldByRule400WhileOwnerHeld = 0x80000;  // mode flags
constexpr uint32_t kNotHeldByHitStop = 0x20000;             // behaviour flags
constexpr uint32_t kNoTurnBack = 0x10000000;                // class flags
constexpr uint32_t kRuleNoContacts = 0x400, kRuleHoldShots = 0x800000;
constexpr uint32_t kFrameClashBits = 0x18000000;            // fighter +540
constexpr float kArrivalRange = 0.3f;
constexpr int32_t kReturningKind = 4;

bool rule(uint32_t bit) { return (GameBattle.round_flags & bit) != 0; }
bool keeps_shots_running(const FighterObject* owner) { return (owner->status[kFighterStatus564] & 0x1000000) != 0; }

bool within(const SdkVec3& a, const float* b, float range) {
  const float dx = a.x - b[0], dy = a.y - b[1], dz = a.z - b[2];
  return dx * dx + dy * dy + dz * dz <= range * range;
}

// A returning shot near its target point has arrived.
void see_arrival(ShotObject* s) {
  if (s->kind != kReturningKind || (s->class_flags & kNoTurnBack) != 0 || (s->state & kReturning) == 0) return;
  const ShotTaskWork* w = ShotTaskOf(s);
  if (w == nullptr || w->target_matrix == nullptr) return;
  const float* point = w->target_matrix + 12;
  // Both ends of the last step are tested, not the path between them. The distance is compared
  // squared, so the limit is 0.09 and no root is taken.
  if (within(s->position, point, kArrivalRange) || within(s->previous_position, point, kArrivalRange)) {
    ShotSetEvent(s, kArrived);
    s->state |= kEnded | kArrivedReturn;
  }
}

}  // namespace

extern "C" {

int32_t ShotIsPaused(const ShotObject* s) { return s->pause_counter > 0 && (s->state & kEnded) == 0 ? 1 : 0; }

void ShotSetEvent(ShotObject* s, uint32_t code) { s->state = (s->state & ~kEventBits) | (code & kEventBits); }

int32_t ShotIsHeld(const ShotTaskWork* w, const ShotObject* s) {
  const FighterObject* owner = w->owner;
  const uint32_t mode = s->mode_flags;
  if (GamePause.value != 0) return 1;
  bool test_hit_stop = (s->behaviour_flags & kNotHeldByHitStop) == 0;
  if ((mode & kHeldWithOwnerStop) != 0 && owner != nullptr) {
    if (owner->stop_counter != 0 || owner->hit_stop != 0) return 1;
    // The owner's own stop replaces the global hit stop test, so a hit stop elsewhere does not
    // hold this shot. Without an owner the global test still applies.
    test_hit_stop = false;
  }
  if (test_hit_stop && BtlAnyHitStop() != 0) return 1;
  // With this bit the rule holds the shot only while its owner is in hit stop. Without it the rule
  // holds the shot outright, ownerless shots included, unless the owner's status keeps shots
  // running.
  if ((mode & kOwnerHitStopRule) != 0) {
    if (rule(kRuleHoldShots) && owner != nullptr && owner->hit_stop != 0 && !keeps_shots_running(owner)) return 1;
  } else if (rule(kRuleHoldShots) && (owner == nullptr || !keeps_shots_running(owner))) {
    return 1;
  }
  if ((mode & kNotHeldByRule400) == 0 && rule(kRuleNoContacts)) return 1;
  if ((mode & kHeldByRule400WhileOwnerHeld) != 0 && rule(kRuleNoContacts) && owner != nullptr &&
      (owner->status[kFighterStatus532] & 0x2000000) != 0)
    return 1;
  return 0;
}

void ShotFramePrepare(FighterObject*, ShotObject* s) {
  s->mode_flags &= ~kArmed;
  const ShotTaskWork* w = ShotTaskOf(s);
  if (ShotIsPaused(s) != 0 || w == nullptr || ShotIsHeld(w, s) != 0) return;
  // Must come before the arrival check, which writes an event code and a state bit that this
  // clears. An ended shot keeps its bits, including its last event.
  if ((s->state & kEnded) == 0) s->state &= ~(kEventBits | kFrameStateBits);
  see_arrival(s);
  for (int32_t& timer : s->timers) {
    if (timer > 0) --timer;
  }
  HitSetTick(&s->set);
  // A shot that see_arrival has just ended fails this test and stays disarmed.
  if ((s->set.state & kHitSetOff) == 0 && (s->state & (kTouchedOnce | kEnded)) == 0 && s->set.active_time > -1.0f)
    s->mode_flags |= kArmed;
}

void ChrShotsFramePrepare(FighterObject* f) {
  f->status[kFighterStatus540] &= ~kFrameClashBits;
  ChrForEachShot(f, [f](ShotObject* s) { ShotFramePrepare(f, s); });
}

}  // extern "C"
