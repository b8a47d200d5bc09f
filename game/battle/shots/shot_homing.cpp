/*
 * Steers homing and returning shots once per update, then moves them and refreshes their tail.
 * Both update functions find the aim point, decide whether homing is on this frame, turn the main
 * matrix toward the aim and finish in `fly`, whose result they return. The turn comes before the
 * move, so the shot travels along its new heading. Countdown fields in the task drive the decision
 * and are stepped as they are read, so a second call in one frame would shorten them.
 */
#include "battle/shots/shot_homing.h"

#include "battle/battle_state.h"
#include "battle/shots/shot_bounce.h"
#include "battle/shots/shot_geometry.h"
#include "battle/shots/shot_motion.h"
#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "fighters/chr_slots.h"
#include "sdk/math.h"

namespace {

constexpr uint32_t kHomingOn = 0x1;  // task flags
// Class flags (+16).
constexpr uint32_t kGroundFollow = 0x4, kBouncing = 0x10, kRenewsTarget = 0x10000000, kStaysUpright = 0x20000000;
constexpr uint32_t kAbsoluteAim = 0x10000000;  // mode flags
constexpr uint32_t kKeepsFacing = 0x1000;      // behaviour flags
// State word (+28).
constexpr uint32_t kReturning = 0x10000, kNoAimTarget = 0x100000, kEnded = 0x80000000u;
constexpr uint32_t kEventMask = 0x1FF, kArrived = 0x80, kHitEvent = 1, kBounceEvent = 0x40;
constexpr uint32_t kKeepsReturnTimer = 0x2;  // rule flags
constexpr int32_t kTargetNode = 4, kFlatCharacter = 20, kUnhomedAfterTouch = 10;
constexpr float kMoving = 0.0001f, kArrivalReach = 1.5f, kCloseReach = 0.15f, kReturnRange = 3.0f;

float degrees_between(const SdkVec3* z, const SdkVec3* to) {
  const float cosine = sdk_vec3_dot(z, to);
  // The arc cosine comes in 65536ths of a turn: 0x4000 becomes 90 degrees, the unit of the task's
  // cone.
  return static_cast<float>(MathAcosOfCosine(cosine)) * (360.0f / 65536.0f);
}

SdkVec3 aim_point(const ShotObject* s, const ShotTaskWork* w) {
  // Without a target matrix the offset is itself a world position; otherwise it is a point in the
  // target's frame.
  if ((s->mode_flags & kAbsoluteAim) != 0 || w->target_matrix == nullptr) return w->target_offset;
  SdkVec3 p;
  MtxTransformPoint(&p, ShotMat(w->target_matrix), &w->target_offset);
  return p;
}

// The forced-homing delay and window running down: homing while the delay is over and the
// window still open.
bool forced(ShotTaskWork* w) {
  if (w->forced_delay > 0) {
    --w->forced_delay;
    return false;
  }
  // A window of 2 forces homing for three calls, at 2, 1 and 0, and the fourth call finds -1.
  return w->forced_window-- >= 0;
}

// Turns the main matrix toward the aim point by the turn rate, fully within the near range
// (where homing then ends).
void turn_toward(ShotTaskWork* w, const SdkVec3* to, float distance, float range) {
  float a = w->turn_rate;
  if (range > 0.0f && distance < range) {
    // At distance 1 in a range of 2 the blend is 0.75 plus the turn rate, so a rate of 0.25
    // already gives a full turn and clears the homing flag.
    const float r = distance / range;
    a = 1.0f - r * r + w->turn_rate;
  }
  if (a >= 1.0f) {
    a = 1.0f;
    w->flags &= ~kHomingOn;
  }
  float facing[16];
  MtxCopyRow(ShotMat(facing), 3, ShotRow(w->main_matrix, 3));
  facing[15] = 1.0f;
  ShotFaceDirection(facing, to);
  MathMatBlendRot(ShotMat(w->main_matrix), ShotMat(w->main_matrix), ShotMat(facing), a);
}

// Moves as a straight shot, turns to face the motion, keeps upright on the ground if asked.
float fly(ShotObject* s, ShotTaskWork* w) {
  const SdkVec3 before = *ShotRow(w->main_matrix, 3);
  if ((s->class_flags & kBouncing) != 0) {
    ShotBounceStep(s, w);
  } else {
    ShotMoveAlongZ(s, w);
  }
  if ((s->behaviour_flags & kKeepsFacing) == 0 && fabsf(s->speed) > kMoving) {
    const SdkVec3* p = ShotRow(w->main_matrix, 3);
    SdkVec3 moved = {p->x - before.x, p->y - before.y, p->z - before.z};
    // Both flags are needed to drop the vertical part, which keeps the shot from tilting as it
    // follows the ground.
    if ((s->class_flags & (kGroundFollow | kStaysUpright)) == (kGroundFollow | kStaysUpright)) moved.y = 0.0f;
    // A shot that did not move has no direction to face and keeps its last one.
    if (VecLengthSq(&moved) > 0.0f) ShotFaceDirection(w->main_matrix, &moved);
  }
  w->length += s->speed;
  return ShotUpdateTail(w);
}

void renew_target(ShotObject* s, ShotTaskWork* w) {
  ShotEnemySearch search = {s->position, 1e30f, nullptr, w->owner};
  for (int32_t team = 0; team < kTeamLists; ++team)
    for (TeamListNode* n = ChrTeamFirstNode(team); n != nullptr; n = n->next)
      if (n->object != nullptr) ShotFindNearestEnemy(n->object, &search);
  // When no enemy is found, the former target and its matrix stay in use.
  if (search.found == nullptr) return;
  w->target = search.found;
  w->target_matrix = ShotModelNode(search.found->model, kTargetNode);
}

void turn_back(ShotObject* s, ShotTaskWork* w) {
  w->flags |= kHomingOn;
  // A shot that renews its target only gets homing switched on again: it is not marked as
  // returning and keeps its aim.
  if ((s->class_flags & kRenewsTarget) != 0) return;
  s->state |= kReturning;
  w->target_matrix = w->owner != nullptr ? ShotModelNode(w->owner->model, w->return_node) : nullptr;
  // The offset belonged to the old aim; clearing it makes the shot head for the owner's node
  // itself.
  if ((s->state & kNoAimTarget) != 0) w->target_offset = {0.0f, 0.0f, 0.0f};
  ShotBounceStop(s);
}

}  // namespace

extern "C" {

void ShotFindNearestEnemy(FighterObject* f, ShotEnemySearch* search) {
  if (f == nullptr || (f->state_flags & kFighterCompanion) != 0) return;
  // A search without an owner accepts fighters of every team.
  if (search->owner != nullptr && f->team == search->owner->team) return;
  const float* p = ShotModelNode(f->model, kTargetNode);
  if (p == nullptr) return;
  const float d = VecDistance(ShotRow(p, 3), &search->point);
  // The strict comparison keeps the first of two equally near fighters.
  if (d < search->best) search->best = d, search->found = f;
}

float ShotUpdateHoming(ShotTaskWork* w) {
  ShotObject* s = w->shot;
  if ((s->class_flags & kRenewsTarget) != 0) renew_target(s, w);
  if (w->target_matrix != nullptr) {
    const SdkVec3 aim = aim_point(s, w);
    const SdkVec3* p = ShotRow(w->main_matrix, 3);
    SdkVec3 to = {aim.x - p->x, aim.y - p->y, aim.z - p->z};
    const float distance = sdk_vec3_length(&to);
    if (distance > 0.0f) sdk_vec3_scale(&to, &to, 1.0f / distance);
    bool on = degrees_between(ShotRow(w->main_matrix, 2), &to) <= w->cone;
    // `forced` stands first so that its counters run even when the cone test has already passed.
    on = forced(w) || on;
    if (w->frames_unhomed >= 0) {
      --w->frames_unhomed;
      on = false;
    }
    // The count runs out before the turn below, so a value of 3 allows turning on two updates. A
    // value of 0 from the start sets no limit.
    if (w->homing_frames > 0 && --w->homing_frames == 0) w->flags &= ~kHomingOn;
    if ((s->class_flags & kBouncing) != 0) on = false;
    if (on && (w->flags & kHomingOn) != 0 && distance > 0.0f) turn_toward(w, &to, distance, w->near_range);
  }
  return fly(s, w);
}

float ShotUpdateReturning(ShotTaskWork* w) {
  ShotObject* s = w->shot;
  const bool flat = w->owner != nullptr && w->owner->character == kFlatCharacter && s->effect_number == 0;
  const bool returning = (s->state & kReturning) != 0;
  // Until it returns, a flat shot follows a node of the owner's target, and `turn_back_contacts`
  // serves here as that node's index.
  if (flat && w->return_timer < 0 && !returning && w->owner != nullptr) {
    const auto* target = reinterpret_cast<const FighterObject*>(static_cast<uintptr_t>(w->owner->target));
    if (target != nullptr) w->target_matrix = ShotModelNode(target->model, w->turn_back_contacts);
  }
  SdkVec3 aim = aim_point(s, w);
  if (flat) aim.y = 0.0f;
  const SdkVec3* p = ShotRow(w->main_matrix, 3);
  SdkVec3 to = {aim.x - p->x, aim.y - p->y, aim.z - p->z};
  // On the way out a flat shot steers without any vertical part; once returning it also heads for
  // height 0.
  if (flat && !returning) to.y = 0.0f;
  const float distance = sdk_vec3_length(&to);
  if (distance > 0.0f) sdk_vec3_scale(&to, &to, 1.0f / distance);
  bool on = w->target_matrix != nullptr && degrees_between(ShotRow(w->main_matrix, 2), &to) < w->cone;
  on = forced(w) || on;
  // A timer of 2 counts down on two updates and turns the shot back on the third. A negative timer
  // is set to 0 for a shot that is neither flat nor returning, unless the round flag holds it, so
  // that shot turns back one update later.
  if (w->return_timer > 0) {
    --w->return_timer;
  } else if (w->return_timer == 0) {
    turn_back(s, w);
    w->return_timer = -1;
    on = true;
  } else if (!flat && (s->state & kReturning) == 0 && (GameBattle.round_flags & kKeepsReturnTimer) == 0) {
    w->return_timer = 0;
  }
  // Arrival replaces the event code before it is read below, so a hit on the same frame no longer
  // suspends homing.
  if (flat && (s->state & kReturning) != 0 && distance < kArrivalReach) s->state = (s->state & ~kEventMask) | kArrived;
  const uint32_t event = s->state & kEventMask;
  if (event == kHitEvent || event == kBounceEvent || distance < kCloseReach)
    w->frames_unhomed = w->frames_unhomed > kUnhomedAfterTouch ? w->frames_unhomed : kUnhomedAfterTouch;
  if (w->frames_unhomed >= 0) {
    --w->frames_unhomed;
    on = false;
  }
  if (flat && s->speed == 0.0f) on = false;
  if ((s->class_flags & kBouncing) != 0) on = false;
  if (on && (s->state & kEnded) == 0 && distance > 0.0f) {
    const float range = (s->state & kReturning) != 0 ? kReturnRange : w->near_range;
    // The flag is set first because `turn_toward` may clear it. Unlike in ShotUpdateHoming it is
    // not tested here, so a full turn does not stop later steering.
    w->flags |= kHomingOn;
    turn_toward(w, &to, distance, range);
  }
  return fly(s, w);
}

}  // extern "C"
