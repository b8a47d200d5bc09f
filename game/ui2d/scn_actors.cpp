// The 32 actors: records handed out in order, spawning (from a point or from another actor),
// the per-frame step through motion, placement, velocity and rotation modes, damage, contact
// with the player, firing and the release of their beams.
#include "core/base/math_curves.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "sdk/string.h"
#include "ui2d/scn_motion.h"
#include "ui2d/scn_scene.h"

namespace {

// Below this distance the player is practically on top of the actor and has no useful direction,
// so aiming leaves the angle alone.
constexpr float kAimLimit = 0.0001f;
constexpr float kBrakeRest = 1e-05f;
constexpr int32_t kTouchPlayer = 500, kTouchActor = 10;
constexpr int32_t kHitPoints = 10;
constexpr int32_t kBonusEvery = 5;
constexpr float kScreenLeft = -32.0f, kScreenRight = 512.0f, kScreenTop = -32.0f, kScreenBottom = 304.0f;

SdkVec3 add(const SdkVec3& a, const SdkVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

bool is_actor(const ScnActor* actor) { return ScnIsActor(actor) != 0; }

// The part is bound when the record is handed out, so it has to survive the wipe for the next
// spawn to have something to show.
void clear_record(ScnActor& a) {
  LayoutPart* part = a.part;
  memset(&a, 0, sizeof a);
  a.part = part;
}

// Here index is a matrix row number, 0 to 3, and velocity.x is the speed along that row.
// Normalising the row keeps the part's scale from changing the speed.
void axis_motion(ScnActor& a) {
  const int32_t n = a.index;
  if (a.part == nullptr || n < 0 || n > 3) return;
  SdkVec4 row;
  MtxGetRow(&row, n, ScnPartMatrix(a.part));
  SdkVec3 axis = {row.x, row.y, row.z};
  VecNormalizeSafe(&axis);
  a.local = add(a.local, {axis.x * a.velocity.x, axis.y * a.velocity.x, axis.z * a.velocity.x});
}

// waypoints[0] is the centre and waypoints[1] the radii. Progress 0 lies at centre.y + radius.y,
// and 90 at centre.x + radius.x. Progress moves on after the position is taken, so the first step
// lands on the start angle; z is left alone.
void orbit(ScnActor& a) {
  const int32_t angle = ScnDegreesAngle(a.progress);
  a.local.x = a.waypoints[0].x + a.waypoints[1].x * MathSin16(angle);
  a.local.y = a.waypoints[0].y + a.waypoints[1].y * MathCos16(angle);
  a.progress += a.speed;
}

// The modes share index, count, progress and waypoints with different meanings, so changing motion
// without setting these up again carries old values into the new mode.
void motion(ScnActor& a) {
  switch (a.motion) {
    case kScnMotionVelocity:
      a.local = add(a.local, a.velocity);
      break;
    case kScnMotionAxis:
      axis_motion(a);
      break;
    case kScnMotionTween: {
      ScnTween tween = {a.index, a.count, a.ease};
      // The two steppers report their end in opposite ways: a tween is finished on nonzero, a path
      // on 0.
      if (ScnTweenVecStep(&tween, &a.local, &a.waypoints[0], &a.waypoints[1]) != 0) a.motion = kScnMotionNone;
      a.index = tween.frame;
      break;
    }
    case kScnMotionPath:
      if (ScnPathStep(&a.local, a.waypoints, &a.index, a.count, &a.progress, a.speed) == 0) a.motion = kScnMotionNone;
      break;
    case kScnMotionOrbit:
      orbit(a);
      break;
    default:
      break;
  }
}

// The acceleration is relative to the direction of travel, so a negative one slows either way: v =
// -3 with accel -1 gives -2. Reaching or crossing zero stops the axis and clears its acceleration,
// so it cannot start moving backwards.
void brake(float& v, float& accel) {
  const float old = v;
  const float next = old > 0.0f ? old + accel : old - accel;
  if (old == 0.0f || (old > 0.0f && next <= 0.0f) || (old < 0.0f && next >= 0.0f)) {
    v = 0.0f;
    accel = 0.0f;
    return;
  }
  v = next;
}

void velocity(ScnActor& a) {
  if (a.velocity_mode == kScnVelocityAccelerate) {
    a.velocity = add(a.velocity, a.accel);
  } else if (a.velocity_mode == kScnVelocityBrake) {
    brake(a.velocity.x, a.accel.x);
    brake(a.velocity.y, a.accel.y);
    brake(a.velocity.z, a.accel.z);
    if (MathSqrt(VecLengthSq(&a.velocity)) < kBrakeRest) a.velocity_mode = kScnVelocityNone;
  }
}

// Turns z towards the player by at most spin.z degrees per step and returns 0 when the aiming time
// is up.
int aim(ScnActor& a) {
  const ScnPlayer* player = GameScn.player;
  if (player != nullptr) {
    const float dx = player->position.x - a.position.x, dy = player->position.y - a.position.y;
    if (MathSqrt(dx * dx + dy * dy) >= kAimLimit) {
      const int32_t target = MathAtan2Angle16(dx, dy);
      // The cast to 16 bits wraps the difference into half a turn either way, so the shorter way
      // round is taken: 49152 becomes -16384.
      int32_t turn = static_cast<int16_t>(-ScnDegreesAngle(a.angles.z) - target - 0x4000);
      int32_t limit = ScnDegreesAngle(a.spin.z);
      if (limit < 0) limit = -limit;
      turn = turn > limit ? limit : (turn < -limit ? -limit : turn);
      a.angles.z += ScnAngleDegrees(turn);
    }
  }
  // Without a frame count the aiming has no end. Otherwise the count runs even when there is no
  // player; 3 frames from 0 return 1, 1, 0.
  if (a.rot_tween.frames <= 0) return 1;
  a.rot_tween.frame += 1;
  return a.rot_tween.frame >= a.rot_tween.frames ? 0 : 1;
}

void rotation(ScnActor& a) {
  const int go_on = a.rotation == kScnRotAim
                        ? aim(a)
                        : ScnRotationStep(a.rotation, &a.angles, &a.spin, &a.rot_start, &a.rot_end, &a.rot_tween);
  if (go_on == 0) a.rotation = kScnRotNone;
}

// A new actor cannot touch the player yet. The first sphere in contact ends the search, so several
// overlapping spheres cost one hit per step.
void touch_player(ScnActor& a) {
  ScnPlayer* player = GameScn.player;
  if (player == nullptr || a.state == kScnActorNew || (player->flags & kScnPlayerNotHittable) != 0) return;
  for (const ColSphere& sphere : a.spheres) {
    ColContact contact = {};
    if (ColTestContact(&contact, &sphere, &player->sphere) == 0) continue;
    ScnPlayerDamage(kTouchPlayer, &a);
    // A null source is not on the enemy side, so ramming scores and can count as a kill.
    ScnActorDamage(&a, kTouchActor, nullptr);
    return;
  }
}

// The edges themselves still count as on screen.
bool off_screen(const SdkVec3& s) {
  return s.x < kScreenLeft || s.x > kScreenRight || s.y < kScreenTop || s.y > kScreenBottom;
}

// Turns the offset with the part's matrix, adjusts it by the part's scale and adds it to the
// actor's position.
SdkVec3 from_part(const ScnActor& a, const SdkVec3* offset) {
  SdkVec3 turned = *offset;
  if (a.part != nullptr) MtxRotateVector(&turned, ScnPartMatrix(a.part), offset);
  return add(a.position, ScnUnscaled(&turned, ScnPartScale(a.part)));
}

}  // namespace

extern "C" {

// The subtraction is unsigned, so a pointer below the array wraps to a huge value and fails the
// same bound check as one past the end. The remainder test rejects pointers into the middle of a
// record.
int ScnIsActor(const void* actor) {
  if (actor == nullptr || GameScn.actors == nullptr) return 0;
  const auto at = reinterpret_cast<uintptr_t>(actor) - reinterpret_cast<uintptr_t>(GameScn.actors);
  return at < sizeof(ScnActor) * kScnActors && at % sizeof(ScnActor) == 0 ? 1 : 0;
}

// Hands out records in sequence and binds the part; it does not look for freed ones, which is the
// job of ScnActorSpawn.
ScnActor* ScnActorNew(LayoutPart* part) {
  if (GameScn.actors == nullptr || GameScn.next_actor >= kScnActors) return nullptr;
  ScnActor* actor = &GameScn.actors[GameScn.next_actor++];
  memset(actor, 0, sizeof *actor);
  actor->part = part;
  return actor;
}

void ScnActorReset(ScnActor* actor) {
  if (!is_actor(actor)) return;
  // Beams hold this record's address as owner, so without the release they would pass to whichever
  // actor takes the record next.
  ScnActorReleaseBeams(actor);
  clear_record(*actor);
}

// Returns 1 once when the actor goes down, 2 when it should be removed for leaving the screen,
// else 0. Motion runs before the velocity change, so an acceleration shows in the next step's
// position. The part is synced before the contact test.
int32_t ScnActorStep(ScnActor* actor) {
  if (!is_actor(actor)) return 0;
  ScnActor& a = *actor;
  if (a.state == kScnActorFree) return 0;
  // The first step finds frames_alive at 0 and keeps the state new; the second makes it live.
  if (a.state == kScnActorNew && a.frames_alive > 0) a.state = kScnActorLive;
  motion(a);
  if ((a.flags & kScnActorOnParent) != 0 && a.parent != nullptr) {
    // On a parent, local is a point in the parent's space, and position is the transformed result.
    const SdkVec3 local = add(a.parent_offset, a.local);
    MtxTransformPoint(&a.position, a.parent, &local);
  } else {
    a.position = a.local;
  }
  velocity(a);
  rotation(a);
  ScnScreenPos(&a.screen, &a.position);
  ScnSyncPart(a.part, &a.position, &a.angles);
  touch_player(a);
  // Leaves before the destruction check and the frame count, and does not free the record; that is
  // left to the caller.
  if ((a.flags & kScnActorOffScreenRemoved) != 0 && off_screen(a.screen)) return 2;
  int32_t result = 0;
  // Runs after the contact test, so an actor destroyed by ramming is reported in the same step.
  // The down state stops a second report.
  if ((a.flags & kScnActorDestroyed) != 0 && a.state != kScnActorDown) {
    a.state = kScnActorDown;
    result = 1;
  }
  a.frames_alive += 1;
  return result;
}

void ScnActorDamage(ScnActor* actor, int32_t amount, const ScnItem* source) {
  if (!is_actor(actor)) return;
  ScnActor& a = *actor;
  ScnPlayer* player = GameScn.player;
  // An actor already destroyed takes nothing more: its points and kill are counted once.
  if ((player != nullptr && (player->flags & kScnPlayerGameOver) != 0) || (a.flags & kScnActorDestroyed) != 0) return;
  // Damage from an enemy-side item still lowers life but earns no score, kill or boss effect.
  const bool enemy_source = source != nullptr && (source->flags & kScnItemEnemySide) != 0;
  a.life = a.life - amount < 0 ? 0 : a.life - amount;
  if (a.life > 0) {
    if (!enemy_source) ScnAddScore(kHitPoints);
    return;
  }
  a.flags |= kScnActorDestroyed;
  if (enemy_source) return;
  ScnAddScore(a.points);
  if (ScnGame* game = GameScn.game; game != nullptr) {
    game->kills += 1;
    // The actor that makes the 5th, 10th, 15th kill and so on gets the bonus flag.
    if (game->kills % kBonusEvery == 0) a.flags |= kScnActorBonus;
  }
  if ((a.flags & kScnActorBoss) != 0 && player != nullptr) player->flags |= kScnPlayerDestroyed;
}

// Takes the first free record, or returns null when there is none. Position and angles are read
// without a check. Life stays 0 from the reset, so whoever receives the broadcast or the returned
// actor has to set it; otherwise the first hit destroys the actor.
ScnActor* ScnActorSpawn(int32_t kind, int32_t value, uint32_t flags, ScnActor* owner, const SdkVec3* position,
                        const SdkVec3* angles) {
  if (GameScn.actors == nullptr) return nullptr;
  for (int i = 0; i < kScnActors; ++i) {
    ScnActor& a = GameScn.actors[i];
    if (a.state != kScnActorFree) continue;
    ScnActorReset(&a);
    a.state = kScnActorNew;
    a.kind = kind;
    a.value = value;
    a.flags = flags;
    a.owner = owner;
    a.position = a.previous = a.local = *position;
    a.angles = *angles;
    ScnScreenPos(&a.screen, &a.position);
    // Sent last, so receivers see a filled-in record.
    ScnBroadcast(kScnEventActor, &a);
    return &a;
  }
  return nullptr;
}

ScnActor* ScnActorSpawnFrom(ScnActor* actor, int32_t kind, int32_t value, uint32_t flags, const SdkVec3* offset,
                            int own_owner, float angle_step) {
  if (!is_actor(actor)) return nullptr;
  const SdkVec3 at = from_part(*actor, offset);
  SdkVec3 angles = actor->angles;
  angles.z += angle_step;
  // With own_owner at 0 the new actor has no owner; the spawning actor's own owner is not passed
  // on.
  return ScnActorSpawn(kind, value, flags, own_owner != 0 ? actor : nullptr, &at, &angles);
}

// Needs a part, because the direction is row 0 of its matrix turned by angle. The enemy-side flag
// is added whatever the caller passes, which keeps hits on other actors from scoring.
ScnItem* ScnActorFire(ScnActor* actor, uint32_t flags, const SdkVec3* offset, int32_t kind, int32_t variant,
                      float angle) {
  if (!is_actor(actor) || actor->part == nullptr) return nullptr;
  ScnItemSpawnArgs spawn = {};
  spawn.flags = flags | kScnItemEnemySide;
  spawn.kind = kind;
  spawn.variant = variant;
  spawn.angle = angle;
  spawn.position = from_part(*actor, offset);
  SdkVec4 row;
  MtxGetRow(&row, 0, ScnPartMatrix(actor->part));
  spawn.direction = ScnTurnZ({row.x, row.y, row.z}, angle);
  return ScnItemSpawn(&spawn, actor);
}

// Detaches and deactivates the beams but leaves their beam flag set. It compares addresses without
// reading the actor.
void ScnActorReleaseBeams(ScnActor* actor) {
  if (GameScn.items == nullptr || actor == nullptr) return;
  for (int i = 0; i < kScnItems; ++i) {
    ScnItem& item = GameScn.items[i];
    if ((item.flags & kScnItemBeam) == 0 || item.owner != actor) continue;
    item.owner = nullptr;
    ScnItemClearVolumes(&item);
    item.flags &= ~kScnItemActive;
  }
}

// The points are in the same space as local, so relative to the parent for an attached actor. A
// null from starts at the present place. This overwrites the first two waypoints, and with them a
// stored path.
void ScnActorTweenPos(ScnActor* actor, const SdkVec3* from, const SdkVec3* to, int32_t frames, int32_t ease) {
  if (!is_actor(actor)) return;
  actor->waypoints[0] = from != nullptr ? *from : actor->local;
  actor->waypoints[1] = *to;
  ScnTween tween;
  ScnTweenStart(&tween, frames, ease);
  actor->index = tween.frame;
  actor->count = tween.frames;
  actor->ease = tween.ease;
  actor->motion = kScnMotionTween;
}

// Appends at count and silently drops points once full. A tween keeps its frame count in the same
// field, so count has to be back at 0 before a new path is built. Motion is not started here.
void ScnActorAddWaypoint(ScnActor* actor, const SdkVec3* point) {
  if (!is_actor(actor) || actor->count < 0 || actor->count >= kScnWaypoints) return;
  actor->waypoints[actor->count++] = *point;
}

void ScnActorOrbit(ScnActor* actor, const SdkVec3* centre, const SdkVec3* radii, float start, float speed,
                   int from_position) {
  if (!is_actor(actor)) return;
  ScnActor& a = *actor;
  a.waypoints[1] = *radii;
  if (from_position != 0) {
    const int32_t angle = ScnDegreesAngle(start);
    // Solves for the centre that puts the actor's present place on the orbit: local.x 100, radius
    // 20 and start 90 give centre.x 80, and the first step returns to 100. The centre argument is
    // not read in this case and may be null.
    a.waypoints[0] = {a.local.x - radii->x * MathSin16(angle), a.local.y - radii->y * MathCos16(angle), a.local.z};
  } else {
    a.waypoints[0] = *centre;
  }
  a.progress = start;
  a.speed = speed;
  a.motion = kScnMotionOrbit;
}

void ScnActorTweenRot(ScnActor* actor, const SdkVec3* from, const SdkVec3* to, int32_t frames, int32_t ease) {
  if (!is_actor(actor)) return;
  // A null from starts at the present angles, so the turn begins without a jump.
  actor->rot_start = from != nullptr ? *from : actor->angles;
  actor->rot_end = *to;
  ScnTweenStart(&actor->rot_tween, frames, ease);
  actor->rotation = kScnRotTween;
}

int ScnActorsInUse(void) {
  if (GameScn.actors == nullptr) return 0;
  for (int i = 0; i < kScnActors; ++i)
    if (GameScn.actors[i].state != kScnActorFree) return 1;
  return 0;
}

}  // extern "C"
