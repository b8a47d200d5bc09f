/*
 * Tests a fighter's shots against the stage and applies the result. ChrShotStagePass walks the
 * shots, and collide picks one test for each: the ground test for a shot falling near the floor,
 * otherwise the swept test. The contact functions look through the shot's active volumes and
 * return the first accepted point, direction and triangle. touch then moves the shot there, spends
 * a hit, replaces the event bits that the shot task reads, and shows the effect or bounces the
 * shot. The swept test relies on frame_start still holding the position from before the frame's
 * movement.
 */
#include "battle/shots/shot_stage.h"

#include "battle/shots/shot_bounce.h"
#include "battle/shots/shot_geometry.h"
#include "battle/shots/shot_queries.h"
#include "core/base/math_rotations.h"
#include "core/base/math_utils.h"
#include "effects/hits/eft_hit_effect.h"
#include "fighters/col_volume.h"
#include "fighters/hit_set.h"
#include "fighters/stage_col_query.h"
#include "fighters/stage_col_ray.h"

namespace {

// Class flags (+16).
constexpr uint32_t kGroundTest = 0x4000000, kSweptTest = 0x2000000, kArenaFloor = 0x8000, kBouncesOff = 0x2000,
                   kOtherFilter = 0x8000000, kFirstSphereOnly = 0x20000000;
// Mode flags (+20).
constexpr uint32_t kArmed = 0x4000000, kEndsOnStage = 0x800, kSweptCapsules = 0x8000, kTravelDirection = 0x100000;
// Behaviour flags (+24).
constexpr uint32_t kFreeStage = 0x800, kNoStageAfterHit = 0x80000;
// State word (+28).
constexpr uint32_t kEventMask = 0x1FF, kBeamHeld = 0x2000000, kStageTouched = 0x8000, kEnded = 0x80000000u;
// Together these are the 0x30 by which the shot task tells a stage contact from other events when
// it picks a spawn trigger.
constexpr uint32_t kGroundEvent = 0x10, kSweptEvent = 0x20;
// Volume flags.
constexpr uint32_t kSphereNoStage = 0x4000, kCapsuleNoArena = 0x4000, kSphereWide = 0x10000, kCapsuleNoStage = 0x80;
constexpr uint32_t kTriangleNoEffect = 0x200;
constexpr int32_t kStageTarget = 5, kStraight = 0, kAnchoredBeam = 3, kStageSpark = 2;
constexpr float kLowEnough = 1.5f, kFalling = -0.139139f, kSweepLead = 0.02f, kReach = 3.0f;

const SdkVec3 kDown = {0.0f, -1.0f, 0.0f};

SdkVec3 sub(const SdkVec3& a, const SdkVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const SdkVec3& a, const SdkVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
SdkVec3 along(const SdkVec3& p, const SdkVec3& d, float t) { return {p.x + d.x * t, p.y + d.y * t, p.z + d.z * t}; }

uint32_t mesh_filter(const ShotObject* s) { return (s->class_flags & kOtherFilter) != 0 ? 0x4000000 : 0x4000200; }

// A contact between the two ends counts when it lies within the radius of either end or
// between them.
bool accepted(const SdkVec3& c, const SdkVec3& a, const SdkVec3& b, float radius) {
  // Near either end the distance alone decides, which also covers a segment of zero length, where
  // the test below fails.
  if (VecDistance(&c, &a) <= radius || VecDistance(&c, &b) <= radius) return true;
  const SdkVec3 ab = sub(a, b);
  // Both signs hold for a point between the planes through the two ends, however far off to the
  // side. With a = (0,0,10), b = (0,0,0) and c = (3,0,4) the products are 40 and -60, so c counts
  // even for a radius of 1.
  return dot(sub(c, b), ab) > 0.0f && dot(sub(c, a), ab) < 0.0f;
}

// A sphere of the radius moved from `from` to `to` against the meshes' walls, or their
// up-facing triangles for the ground test.
bool sweep(const ShotObject* s, bool ground, const SdkVec3& from, const SdkVec3& to, const SdkVec3& a,
           const SdkVec3& b, float radius, SdkVec3* point, SdkVec3* direction, const ColTriangle** triangle) {
  // Results go to locals first, so a rejected contact leaves the caller's point, direction and
  // triangle untouched.
  SdkVec3 p, n;
  const ColTriangle* t = nullptr;
  const auto move = ground ? StgColMoveSphereFloor : StgColMoveSphere;
  if (move(&from, &to, mesh_filter(s), &p, &n, &t, kReach, radius) == 0 || !accepted(p, a, b, radius)) return false;
  *point = p, *direction = n, *triangle = t;
  return true;
}

bool sweep_capsule(const ShotObject* s, bool ground, const ColCapsule* v, SdkVec3* point, SdkVec3* direction,
                   const ColTriangle** triangle) {
  SdkVec3 a, b;
  VolGetWorldSegment(&a, &b, v);
  // Runs from the second end to the first. On a shot's capsule that is from the drawn matrix back
  // to the start matrix.
  return sweep(s, ground, b, a, a, b, v->radius, point, direction, triangle);
}

// Stops at the first capsule whose visit answers true, so the lowest slot in contact decides the
// result. Capsules carrying a bit of the skip mask are passed over.
template <typename Visit>
bool each_capsule(ShotObject* s, uint32_t skip, Visit visit) {
  for (int32_t i = 0; i < s->set.volume_count && i < kShotVolumeSlots; ++i) {
    const auto* v = reinterpret_cast<const ColCapsule*>(s->capsules[i]);
    if (VolIsActive(v) != 0 && (v->flags & skip) == 0 && visit(v)) return true;
  }
  return false;
}

template <typename Visit>
bool each_sphere(ShotObject* s, Visit visit) {
  // For a kind 0 shot with the class flag, only slot 0 is tried, whatever the set's volume count;
  // the activity check still applies.
  const int32_t n = s->kind == kStraight && (s->class_flags & kFirstSphereOnly) != 0 ? 1 : s->set.volume_count;
  for (int32_t i = 0; i < n && i < kShotVolumeSlots; ++i) {
    const auto* v = reinterpret_cast<const ColSphere*>(s->spheres[i]);
    if (VolIsActive(v) != 0 && (v->flags & kSphereNoStage) == 0 && visit(v)) return true;
  }
  return false;
}

bool capsules(const ShotObject* s) { return s->set.volume_kind == kColCapsule; }

void show_effect(FighterObject* f, ShotObject* s, ShotTaskWork* w) {
  // A null target with the stage's target number stands for the stage. When the set refuses the
  // hit just the effect is dropped, since touch has already recorded the contact.
  if (HitSetCanHit(&s->set, nullptr, kStageTarget) == 0) return;
  HitSetMarkHit(&s->set, nullptr, kStageTarget);
  EftSpawnHitEffect(f, nullptr, &w->contact_point, &w->contact_direction, &s->set, s->set.effects[kStageSpark],
                    s->set.effect_variants[kStageSpark], s);
}

// The heading mirrored upward off the ground, the vertical speed scaled by the contact factor.
void bounce_off(ShotObject* s, ShotTaskWork* w) {
  s->vertical_speed *= s->contact_factor;
  SdkVec3 z = *ShotRow(w->main_matrix, 2);
  // A heading of (0, -0.6, 0.8) becomes (0, 0.6, 0.8).
  z.y = -z.y;
  SdkVec3 unit;
  VecNormalizeOrY(&unit, &z);
  // The matrix and the direction are both rebuilt from the same unit vector, so the drawn shot and
  // its movement agree.
  MathBasisFromAxis(ShotMat(w->main_matrix), kShotAxisZ, kShotReferenceY, &unit);
  s->direction = unit;
}

void touch(FighterObject* f, ShotObject* s, bool ground, const SdkVec3& point, const SdkVec3& direction,
           const ColTriangle* triangle) {
  ShotTaskWork* w = ShotTaskOf(s);
  w->contact_point = point;
  w->contact_direction = (s->mode_flags & kTravelDirection) != 0 ? s->direction : direction;
  s->position = point;
  // The matrix translation must follow the position, or the shot would be drawn away from its
  // contact.
  MtxCopyRow(ShotMat(w->main_matrix), 3, &point);
  // With this flag the contact still moves the shot and raises the event, but spends no hit and
  // cannot end it.
  if ((s->behaviour_flags & kFreeStage) == 0) {
    if ((s->mode_flags & kEndsOnStage) != 0) {
      s->state |= kEnded;
    } else {
      // The shot task reads this bit as a hold: it refreshes the beam in place for that frame
      // instead of advancing it.
      if (s->kind == kAnchoredBeam) s->state |= kBeamHeld;
      s->hits_used += 1.0f;
      // A negative limit means stage contacts do not wear the shot out. With a limit of 2, the
      // first contact leaves 1 used and the second ends the shot.
      if (s->hits_used >= s->hit_limit && s->hit_limit >= 0.0f) s->state |= kEnded;
    }
  }
  // Clears the whole event field first, so a stage contact replaces a hit event written earlier in
  // the frame.
  s->state = (s->state & ~kEventMask) | (ground ? kGroundEvent : kSweptEvent) | kStageTouched;
  // The flat plane has no triangle to ask, so its contacts qualify for the effect by themselves;
  // mesh contacts depend on their triangle's flag.
  const bool on_plane = ground && (s->class_flags & kArenaFloor) != 0;
  if (on_plane || (triangle != nullptr && (triangle->flags & kTriangleNoEffect) == 0)) show_effect(f, s, w);
  // Comes last because it changes the heading, and the contact direction and effect above must use
  // the one from before the bounce.
  if (ground && (s->class_flags & kBouncesOff) != 0) bounce_off(s, w);
}

void collide(FighterObject* f, ShotObject* s) {
  if ((s->mode_flags & kArmed) == 0 || s->timers[3] > 0 || (s->class_flags & (kGroundTest | kSweptTest)) == 0) return;
  // State bit 0x1 is the hit event, so a shot with this behaviour ignores the stage while that
  // event is set.
  if ((s->behaviour_flags & kNoStageAfterHit) != 0 && (s->state & 0x1) != 0) return;
  SdkVec3 point = {0.0f, 0.0f, 0.0f}, direction = {0.0f, 1.0f, 0.0f};
  const ColTriangle* triangle = nullptr;
  if ((s->class_flags & kGroundTest) != 0 && s->position.y <= kLowEnough && ShotIsFalling(s) != 0) {
    point = s->previous_position;
    direction = s->direction;
    const int32_t hit = (s->class_flags & kArenaFloor) != 0 ? ShotArenaContact(s, &point, &direction, &triangle)
                                                            : ShotGroundContact(s, &point, &direction, &triangle);
    if (hit != 0) touch(f, s, true, point, direction, triangle);
    // A falling shot near the floor does not fall through to the swept test, even when the ground
    // test found nothing.
    return;
  }
  // The swept test runs only while the set's second delay is negative.
  if ((s->class_flags & kSweptTest) != 0 && s->set.second_delay < 0.0f) {
    point = s->frame_start;
    direction = s->direction;
    if (ShotSweepSpheres(s, &point, &direction, &triangle) != 0) touch(f, s, false, point, direction, triangle);
  }
}

}  // namespace

extern "C" {

void VecNormalizeOrZ(SdkVec3* out, const SdkVec3* v) {
  SdkVec3 c = *v;
  if (c.x == 0.0f && c.y == 0.0f && c.z == 0.0f) c.z = 0.001f;
  sdk_vec3_normalize(out, &c);
}

int32_t ShotIsFalling(const ShotObject* s) {
  // A shot that has not moved is given the +z direction, so its y is 0 and it does not count as
  // falling.
  SdkVec3 move = sub(s->position, s->previous_position), unit;
  VecNormalizeOrZ(&unit, &move);
  // The limit is about 8 degrees below the horizontal. A move of (0, -0.1, 0.5) has a unit y of
  // about -0.196 and passes; (0, -0.05, 0.5) gives about -0.1 and does not.
  return unit.y < kFalling ? 1 : 0;
}

int32_t ShotArenaContact(ShotObject* s, SdkVec3* point, SdkVec3* direction, const ColTriangle** triangle) {
  *triangle = nullptr;
  // Drops the contact point to y = 0 with an upward direction; the triangle stays null, which
  // touch allows for.
  auto on_floor = [&](const SdkVec3& p, float radius) {
    if (ShotOnArenaFloor(&p, radius) == 0) return false;
    *point = {p.x, 0.0f, p.z};
    *direction = {0.0f, 1.0f, 0.0f};
    return true;
  };
  if (capsules(s)) {
    return each_capsule(s, kCapsuleNoArena, [&](const ColCapsule* v) {
             SdkVec3 b;
             // Only the second end is asked for, so the first plays no part in the plane test.
             VolGetWorldSegment(nullptr, &b, v);
             return on_floor(b, v->radius);
           }) ? 1 : 0;
  }
  return each_sphere(s, [&](const ColSphere* v) {
           SdkVec3 c;
           VolGetWorldPos(&c, v);
           return on_floor(c, v->radius);
         }) ? 1 : 0;
}

int32_t ShotGroundContact(ShotObject* s, SdkVec3* point, SdkVec3* direction, const ColTriangle** triangle) {
  if (capsules(s)) {
    return each_capsule(s, kCapsuleNoArena, [&](const ColCapsule* v) {
             // In this mode the whole capsule is swept against the floor triangles, instead of a
             // ray going down from its second end.
             if ((s->mode_flags & kSweptCapsules) != 0) return sweep_capsule(s, true, v, point, direction, triangle);
             SdkVec3 b, p, n;
             VolGetWorldSegment(nullptr, &b, v);
             const ColTriangle* t = StgColRayCast(&b, &kDown, &p, &n);
             // The floor must lie within the capsule's radius of that end.
             if (t == nullptr || VecDistance(&p, &b) > v->radius) return false;
             *point = p, *direction = n, *triangle = t;
             return true;
           }) ? 1 : 0;
  }
  return each_sphere(s, [&](const ColSphere* v) {
           SdkVec3 c, p, n;
           VolGetWorldPos(&c, v);
           const ColTriangle* t = StgColRayCast(&c, &kDown, &p, &n);
           // Unlike the capsule's test, the radius plays no part: the contact counts once the
           // centre is no higher than the point hit.
           if (t == nullptr || c.y - p.y > 0.0f) return false;
           *point = p, *direction = n, *triangle = t;
           return true;
         }) ? 1 : 0;
}

int32_t ShotSweepSpheres(ShotObject* s, SdkVec3* point, SdkVec3* direction, const ColTriangle** triangle) {
  if (capsules(s)) {
    return each_capsule(s, kCapsuleNoStage, [&](const ColCapsule* v) {
             return sweep_capsule(s, false, v, point, direction, triangle);
           }) ? 1 : 0;
  }
  const float travel = VecDistance(&s->position, &s->frame_start);
  const SdkVec3 d = s->direction;
  return each_sphere(s, [&](const ColSphere* v) {
           SdkVec3 c;
           VolGetWorldPos(&c, v);
           // With the heading along z, a centre at z = 10 and a travel of 0.5, the far point lies
           // at 10 - 0.52 = 9.48. The extra 0.02 starts slightly behind the frame's first
           // position.
           SdkVec3 p = along(c, d, -(kSweepLead + travel));
           // A wide sphere stretches the sweep by its radius at both ends: with a radius of 0.3
           // the example runs from 10.3 back to 9.18.
           if ((v->flags & kSphereWide) != 0) {
             c = along(c, d, v->radius);
             p = along(p, d, -v->radius);
           }
           // From the centre back the way it came, as a capsule goes from its second end to its
           // first: a sphere that reached or crossed a wall this frame is caught there.
           return sweep(s, false, c, p, p, c, v->radius, point, direction, triangle);
         }) ? 1 : 0;
}

int32_t ShotStageCollide(ShotListNode* list, FighterObject* f) {
  (void)list;
  // The walk goes by the fighter's shots, so the list argument has no effect on which are tested.
  ChrForEachShot(f, [f](ShotObject* s) { collide(f, s); });
  return 0;
}

int32_t ChrShotStagePass(FighterObject* f) {
  if (ChrHasNoShots(f) != 0) return 1;
  return ShotStageCollide(ChrShotListHead(f), f);
}

}  // extern "C"
