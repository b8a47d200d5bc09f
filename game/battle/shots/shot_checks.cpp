/*
 * Decides once per frame whether a shot lives on. ShotCheckCancel tests the end conditions chosen
 * by the shot's mode flags and returns at the first that holds, while ShotPauseTick counts a pause
 * down or lets the owner's state cut it short. Both end a shot in one of two ways: softly, by
 * setting the task's life to 1, or at once, by changing the task state and resetting the hit
 * volume set. The effect learns of an immediate end through ShotNotify, which has to run before
 * the notify slot is cleared.
 */
#include "battle/shots/shot_checks.h"

#include "core/base/math_utils.h"
#include "fighters/hit_set.h"
#include "fighters/stage_arena.h"
#include "fighters/stage_col_ray.h"

namespace {

// Mode flags (+20).
constexpr uint32_t kEndsWithOwnerHold = 0x1, kEndsOnActionChange = 0x2, kEndsAtActionTime = 0x4,
                   kEndsWhenOwnerHit = 0x8, kEndsNowWhenOwnerHit = 0x8000000, kEndsWithoutGround = 0x200000;
// Behaviour flags (+24).
constexpr uint32_t kNoBoundsEnd = 0x40, kExpired = 0x10000;
// State word (+28).
constexpr uint32_t kLifeHeld = 0x1000000, kEnded = 0x80000000u;
constexpr uint32_t kLifeRanOut = 0x400000;    // end state
constexpr uint32_t kWantsNotices = 0x400000;  // effect link word 0
constexpr uint32_t kPauseCuts = 0x1, kPauseExpires = 0x2;
constexpr int32_t kStopped = 9, kEndedNotice = 8;

uint32_t word(const FighterObject* f, int which) { return f->status[which]; }
bool owner_hit(const FighterObject* f) {
  return (word(f, kFighterStatus532) & 0x100000) != 0 || (word(f, kFighterStatus540) & 0x200) != 0;
}

bool motion_time_reached(const ShotObject* s, const FighterObject* owner) {
  // The time counts only while the owner's action still equals the shot's attack_id; without a
  // side record there is no time to read.
  if (owner->action != s->attack_id || owner->side_record == 0) return false;
  const float seconds = reinterpret_cast<const float*>(static_cast<uintptr_t>(owner->side_record))[2];
  return frames_from_seconds(seconds) >= s->action_time_limit;
}

void clear_pause(ShotObject* s) { s->pause_counter = 0, s->pause_mode = 0; }

int32_t expire(ShotObject* s) {
  ShotExpireSoon(s);
  s->behaviour_flags |= kExpired;
  return kShotExpire;
}

int32_t end_now(ShotObject* s, ShotTaskWork* w) {
  w->life = 1;
  clear_pause(s);
  s->behaviour_flags |= kExpired;
  s->end_state = kLifeRanOut;
  s->state |= kEnded;
  // The notice goes out first, because ShotNotify writes nothing once the slot is null.
  ShotNotify(w, kStopped);
  w->notify_slot = nullptr;
  w->task_state = kShotTaskLingering;
  HitSetReset(&s->set);
  return kShotEndNow;
}

}  // namespace

extern "C" {

void ShotNotify(ShotTaskWork* w, int32_t code) {
  const ShotObject* s = w->shot;
  if (w->notify_slot == nullptr || s == nullptr || s->effect_link == nullptr || (*s->effect_link & kWantsNotices) == 0)
    return;
  *w->notify_slot = code;
}

void ShotExpireSoon(ShotObject* s) {
  // A shot without a task still gets its pause and life hold cleared.
  if (ShotTaskWork* w = ShotTaskOf(s)) w->life = 1;
  clear_pause(s);
  s->state &= ~kLifeHeld;
}

int32_t ShotCheckCancel(ShotObject* s) {
  ShotTaskWork* w = ShotTaskOf(s);
  const FighterObject* owner = s->owner;
  const uint32_t mode = s->mode_flags;
  if ((mode & kEndsOnActionChange) != 0 && owner->action != s->attack_id) return expire(s);
  if ((mode & kEndsAtActionTime) != 0 && motion_time_reached(s, owner)) return expire(s);
  if ((mode & kEndsWithOwnerHold) != 0 && (word(w->owner, kFighterStatus532) & 0x2000) == 0) return expire(s);
  // Shots with a parent ignore hits on the owner. When both mode flags are set, the soft end wins
  // over the immediate one.
  if (s->parent == nullptr && owner_hit(owner)) {
    if ((mode & kEndsWhenOwnerHit) != 0) return expire(s);
    if ((mode & kEndsNowWhenOwnerHit) != 0) return end_now(s, w);
  }
  if ((mode & kEndsWithoutGround) != 0 && StgColGroundTri(&s->position, nullptr) == nullptr) return expire(s);
  // The bounds test applies by default and is switched off by a behaviour flag, unlike the
  // conditions above, which a mode flag has to switch on.
  if ((s->behaviour_flags & kNoBoundsEnd) == 0 && StgInBounds(s->bounds_box, &s->position) == 0) return expire(s);
  return kShotGoOn;
}

int32_t ShotPauseTick(ShotObject* s) {
  ShotTaskWork* w = ShotTaskOf(s);
  const FighterObject* owner = s->owner;
  // The mask holds the 0x100000 bit that owner_hit tests and one more, so a pause can be cut by a
  // state that ShotCheckCancel does not treat as a hit.
  const bool cut = (word(owner, kFighterStatus540) & 0x200) != 0 || (word(owner, kFighterStatus532) & 0x2100000) != 0;
  if ((s->pause_mode & kPauseCuts) != 0 && cut) {
    ShotNotify(w, kEndedNotice);
    w->notify_slot = nullptr;
    w->task_state = kShotTaskEnding;
    s->definition = nullptr;
    HitSetReset(&s->set);
    clear_pause(s);
    return 1;
  }
  if ((s->pause_mode & kPauseExpires) != 0 && cut) {
    w->life = 1;
    clear_pause(s);
    // Without this flag, the same owner state no longer leads ShotCheckCancel to its soft end.
    s->mode_flags &= ~kEndsWhenOwnerHit;
    s->state &= ~kLifeHeld;
    s->behaviour_flags |= kExpired;
    return 1;
  }
  // A counter of 1 drops to 0 and clears the mode, yet this call still answers 0; 1 is kept for a
  // pause that was cut.
  if (--s->pause_counter <= 0) s->pause_mode = 0;
  return 0;
}

}  // extern "C"
