/*
 * Measures how near the opponent's shots and attack volumes are to a computer fighter and stores
 * the results in its situation record. CpuUpdateShots runs CpuShotThreat for the opponent and
 * again for its companion, and that takes the nearest shot from CpuNearestShot and works out its
 * direction. CpuUpdateVolumes does the same job for the opponent's active volumes. Throughout, a
 * distance of 0 means that nothing was found.
 */
#include "battle/battle_state.h"
#include "battle/shots/shot_object.h"
#include "core/base/math_utils.h"
#include "fighters/chr_slots.h"
#include "fighters/col_geometry.h"
#include "fighters/col_volume.h"
#include "fighters/cpu/cpu_body_node.h"
#include "fighters/cpu/cpu_situation.h"
#include "fighters/cpu/cpu_watch.h"

namespace {

using colgeo::cross;
using colgeo::dot;
using colgeo::length;
using colgeo::sub;
using colgeo::unit;

constexpr float kShotFar = 100.0f, kShotPlane = 0.1f;

// measured tells no shots at all, reported as 0, from shots that all lie at 100 or farther,
// reported as 100 with shot still null.
struct NearestShot {
  const ShotObject* shot = nullptr;
  float distance = kShotFar;
  bool measured = false;
};

// Successive calls narrow the same best. An equal distance does not replace it, so visiting an
// owner twice changes nothing.
void nearest_of(const FighterObject* owner, const SdkVec3& from, NearestShot& best) {
  ChrForEachShot(owner, [&](const ShotObject* shot) {
    best.measured = true;
    const float d = length(sub(shot->position, from));
    if (d < best.distance) best.distance = d, best.shot = shot;
  });
}

// The distance from a point to the nearer end (capsules) or the centre (spheres) of each
// active volume of the set; 0 when none is active.
float nearest_volume(const HitVolumeSet& set, const SdkVec3& from) {
  float best = 0.0f;
  bool found = false;
  // The stride steps through volumes stored back to back; a kind other than these two has none and
  // yields 0.
  const uint32_t stride = set.volume_kind == kColSphere ? sizeof(ColSphere) : set.volume_kind == kColCapsule ? sizeof(ColCapsule) : 0;
  if (stride == 0 || set.volumes == 0) return 0.0f;
  for (int32_t i = 0; i < set.volume_count; ++i) {
    const void* volume = reinterpret_cast<const uint8_t*>(set.volumes) + stride * static_cast<uint32_t>(i);
    if (VolIsActive(volume) == 0) continue;
    SdkVec3 a{}, b{};
    float d;
    if (set.volume_kind == kColSphere) {
      VolGetWorldPos(&a, volume);
      d = length(sub(a, from));
    } else {
      // With ends at -2 and 2 on one axis and the point midway, the answer is 2, although the
      // capsule passes through the point.
      VolGetWorldSegment(&a, &b, volume);
      const float da = length(sub(a, from)), db = length(sub(b, from));
      d = da < db ? da : db;
    }
    // best starts at 0, so without found no real distance could ever be smaller.
    if (!found || d < best) best = d, found = true;
  }
  return best;
}

}  // namespace

extern "C" {

// Reads the head as a sphere's for each accepted kind, so kind and flags must sit at the same
// place in all of them.
int32_t VolFlagTest(const void* volume) {
  const auto* head = static_cast<const ColSphere*>(volume);
  if (head->kind < kColSphere || head->kind > kColBox) return 0;
  return (head->flags & (kColActive | kColTestable)) == (kColActive | kColTestable) ? 1 : 0;
}

// The outputs are zeroed first, so a caller reads zeros after an early return. The fighter itself
// must not be null.
float CpuNearestShot(FighterObject* fighter, SdkVec3* position, float* size, uint8_t* test, int32_t* tag,
                     int32_t* word) {
  *position = {0.0f, 0.0f, 0.0f};
  *size = 0.0f, *test = 0, *tag = 0, *word = 0;
  const auto* o = reinterpret_cast<const FighterObject*>(fighter->target);
  SdkVec3 from;
  if (o == nullptr || !CpuBodyNode(fighter, &from)) return 0.0f;
  NearestShot best;
  nearest_of(o, from, best);
  if ((GameBattle.battle_flags & 0x80000000u) == 0) nearest_of(ChrGetActiveInPair(o->player), from, best);
  nearest_of(reinterpret_cast<const FighterObject*>(o->next_companion), from, best);
  if (!best.measured) return 0.0f;
  if (const ShotObject* shot = best.shot) {
    *position = shot->position;
    const HitVolumeSet& set = shot->set;
    if (set.volume_count > 0 && set.volumes != 0) {
      if (set.volume_kind == kColSphere) {
        // The last sphere of the set supplies the size and the test byte: with three volumes,
        // index 2. Other kinds leave both at 0.
        const auto* last = reinterpret_cast<const ColSphere*>(set.volumes) + (set.volume_count - 1);
        *size = last->radius;
        *test = static_cast<uint8_t>(VolFlagTest(last));
      }
    }
    *tag = ShotTag(shot);
    *word = ShotWord156(shot);
  }
  return best.distance;
}

float CpuShotThreat(FighterObject* fighter, const FighterObject* toward, CpuKnowledge* k) {
  k->shot_cosine = 0.0f;
  k->shot_cross[0] = k->shot_cross[1] = k->shot_cross[2] = 0.0f;
  k->shot_size = 0.0f;
  k->shot_test = 0;
  k->shot_tag = k->shot_word = 0;
  SdkVec3 at;
  const float distance = CpuNearestShot(fighter, &at, &k->shot_size, &k->shot_test, &k->shot_tag, &k->shot_word);
  if (distance == 0.0f) return 0.0f;
  // One shared height for the three points makes the directions purely horizontal. A shot straight
  // toward the opponent gives a cosine of 1, one at a right angle 0, one behind -1.
  const SdkVec3 p{fighter->position[0], kShotPlane, fighter->position[2]};
  const SdkVec3 q{toward->position[0], kShotPlane, toward->position[2]};
  const SdkVec3 s{at.x, kShotPlane, at.z};
  const SdkVec3 to_q = sub(q, p), to_s = sub(s, p);
  // A zero vector has no direction to scale to unit length, so these cases also end as no shot.
  if ((to_q.x == 0.0f && to_q.z == 0.0f) || (to_s.x == 0.0f && to_s.z == 0.0f)) return 0.0f;
  const SdkVec3 uq = unit(to_q), us = unit(to_s);
  k->shot_cosine = dot(uq, us);
  const SdkVec3 c = cross(uq, us);
  k->shot_cross[0] = c.x, k->shot_cross[1] = c.y, k->shot_cross[2] = c.z;
  k->shot_flat = length(to_s);
  return distance;
}

}  // extern "C"

void CpuUpdateShots(FighterObject* f, const FighterObject* o, CpuKnowledge* k) {
  k->flags &= ~(kCpuShotExists | kCpuShotNotCloser);
  float a = CpuShotThreat(f, o, k);
  const auto* companion = reinterpret_cast<const FighterObject*>(o->next_companion);
  // This call refills the same record fields, so with a companion the cosine and cross product
  // come from the second measurement.
  const float b = companion != nullptr ? CpuShotThreat(f, companion, k) : 0.0f;
  if (a != 0.0f || b != 0.0f) {
    k->flags |= kCpuShotExists;
    if (companion != nullptr && a > b) a = b;
  }
  // The previous pass's distance must be read before it is overwritten below. Going from 5 to 5,
  // or from 0 to 0, sets the flag; from 5 to 4, or from 0 to 3, leaves it clear.
  const float c = k->shot_distance;
  if ((c != 0.0f && a >= c) || (c == 0.0f && a == 0.0f)) k->flags |= kCpuShotNotCloser;
  k->shot_distance = a;
}

void CpuUpdateVolumes(FighterObject* f, const FighterObject* o, CpuKnowledge* k) {
  k->flags &= ~kCpuAttackVolume;
  SdkVec3 from;
  k->volume_distance = CpuBodyNode(f, &from) ? nearest_volume(o->attack_set, from) : 0.0f;
  if (k->volume_distance > 0.0f) k->flags |= kCpuAttackVolume;
}
