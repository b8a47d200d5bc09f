// A set's tests against volumes and other sets, its hit and contact histories, and the
// volumes' reference points.
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/col_geometry.h"
#include "fighters/col_pairs.h"
#include "fighters/hit_set.h"
#include "fighters/hit_set_volumes.h"
#include "fighters/stage_col_ray.h"

using hitset::volume;

namespace {

constexpr int32_t kFractionSlotKind = 6;
constexpr float kFar = 3.4e38f;  // the empty box's corners

struct Target {
  int32_t klass, id;
};

// The class and id of a target type; false for a type the operation does not take.
bool target_of(const void* target, int32_t type, bool anonymous, Target* out) {
  if (type == kHitTargetFighter) return *out = {0, static_cast<const FighterObject*>(target)->slot}, true;
  if (type == kHitTargetShot || type == kHitTargetShot2) {
    // The id is read straight from byte 44 of the shot, so this offset must follow the shot's
    // layout.
    return *out = {1, *reinterpret_cast<const int32_t*>(static_cast<const uint8_t*>(target) + 44)}, true;
  }
  // The hit functions pass false for anonymous and the contact functions true, so an anonymous
  // target can enter the contact history but not the hit history.
  if (type == kHitTargetAnonymous && anonymous) return *out = {4, 0}, true;
  return false;
}

// A restarted history time: 0, or the fraction of the owner's motion frame while the owner
// holds a status slot of kind 6.
float restart_time(const HitVolumeSet* set) {
  auto* owner = reinterpret_cast<FighterObject*>(static_cast<uintptr_t>(set->owner));
  if (owner == nullptr || ChrStatusFind(owner, kFractionSlotKind) == nullptr) return 0.0f;
  // motion_frame counts in 256ths of a frame: 640 is frame 2.5, and the history time restarts at
  // 0.5.
  const float frame = static_cast<float>(owner->motion_frame) / 256.0f;
  return frame - static_cast<float>(static_cast<int32_t>(frame));
}

// Both numbers must match, because a fighter's slot and a shot's id can be the same number under
// different classes.
int find_entry(const int32_t* classes, const int32_t* ids, const Target& t) {
  for (int i = 0; i < kHitHistory; ++i) {
    if (ids[i] == t.id && classes[i] == t.klass) return i;
  }
  return -1;
}

// An id of -1 marks a free entry; the class isn't looked at.
int free_entry(const int32_t* ids) {
  for (int i = 0; i < kHitHistory; ++i) {
    if (ids[i] == -1) return i;
  }
  return -1;
}

int touch(ColContact* contact, const void* a, const void* b) {
  return contact != nullptr ? ColTestContact(contact, a, b) : ColTest(a, b);
}

// Tells whether a hit on this companion is also counted against its owner: status word 568 must
// have bit 0x10 and word 532 must lack bit 0x100000.
bool counts_for_owner(const FighterObject* target) {
  return (target->state_flags & kFighterCompanion) != 0 && (target->status[kFighterStatus568] & 0x10) != 0 &&
         (target->status[kFighterStatus532] & 0x100000) == 0;
}

// Whether the set is on and its history lets it hit the target now.
bool may_hit(const HitVolumeSet* set, const void* target, int32_t type) {
  Target t;
  if (!target_of(target, type, false, &t) || (set->state & kHitSetOff) != 0) return false;
  // A target without an entry passes straight through the loop and may be hit.
  for (int i = 0; i < kHitHistory; ++i) {
    if (set->hit_id[i] != t.id || set->hit_class[i] != t.klass) continue;
    // A negative delay allows one hit per target for as long as its entry stays in the history.
    if (set->rehit_delay < 0.0f) return false;
    // A limit of 0 or less means no limit on the hits per target.
    if (set->per_target_limit > 0 && set->hit_count[i] >= set->per_target_limit) return false;
    // With a delay of 10, the target is refused until its hit_time has reached 10.
    if (set->hit_time[i] < set->rehit_delay) return false;
  }
  return true;
}

// A round volume of the set left out of a test by its flags.
bool masked(const HitVolumeSet* set, const void* mine, uint32_t mask) {
  // Capsules are read through ColSphere here as well, so both records must keep flags at the same
  // offset. Boxes are never left out.
  return set->volume_kind != kColBox && (static_cast<const ColSphere*>(mine)->flags & mask) != 0;
}

// The ends' box grown to take in one more end.
void widen(HitSetEnds* ends, const SdkVec3& end) {
  for (int i = 0; i < 3; ++i) {
    const float c = colgeo::axis(end, i), size = __builtin_fabsf(c);
    if (c < colgeo::axis(ends->lo, i)) colgeo::axis(ends->lo, i) = c;
    if (c > colgeo::axis(ends->hi, i)) colgeo::axis(ends->hi, i) = c;
    if (!(size <= colgeo::axis(ends->span, i))) colgeo::axis(ends->span, i) = size;  // a NaN spans all
  }
}

SdkVec3* positions(const HitVolumeSet* set) { return reinterpret_cast<SdkVec3*>(static_cast<uintptr_t>(set->positions)); }

}  // namespace

extern "C" {

int32_t HitSetTestVolume(ColContact* contact, const HitVolumeSet* set, const void* vol, const void* target,
                         int32_t type, uint32_t mask) {
  // The history is asked once for the whole set, before any geometry; after that the first volume
  // that touches decides, and later ones are not tested.
  if (!may_hit(set, target, type)) return 0;
  for (int32_t v = 0; v < set->volume_count; ++v) {
    const void* mine = volume(set, v);
    if (!masked(set, mine, mask) && touch(contact, mine, vol) != 0) return 1;
  }
  return 0;
}

int32_t HitSetFindEnds(HitSetEnds* ends, const HitVolumeSet* set) {
  // Cleared before the early return, so that HitSetTestSphereAt sees a count that differs from a
  // set of more than kHitSetEndsMax volumes and takes the long way.
  ends->count = 0;
  if (set->volume_kind != kColCapsule || set->volume_count > kHitSetEndsMax) return 0;
  // The box starts inside out, so the first end widened into it sets both corners.
  ends->lo = {kFar, kFar, kFar};
  ends->hi = {-kFar, -kFar, -kFar};
  ends->span = {0.0f, 0.0f, 0.0f};
  ends->radius = -kFar;
  for (int32_t v = 0; v < set->volume_count; ++v) {
    ends->a[v] = ends->b[v] = {0.0f, 0.0f, 0.0f};
    VolGetWorldSegment(&ends->a[v], &ends->b[v], volume(set, v));
    const float r = static_cast<const ColCapsule*>(volume(set, v))->radius;
    if (!(r <= ends->radius)) ends->radius = r;  // a NaN radius stays: no sphere is then ruled out
    widen(ends, ends->a[v]);
    widen(ends, ends->b[v]);
  }
  // Set only once every end is stored, since a matching count is what lets HitSetTestSphereAt use
  // them.
  ends->count = set->volume_count;
  return 1;
}

int32_t HitSetTestSphereAt(ColContact* contact, const HitVolumeSet* set, const HitSetEnds* ends, const void* sphere,
                           const SdkVec3* centre, const void* target, int32_t type, uint32_t mask) {
  // Only the count and the kind are compared. The ends must come from this same set and be found
  // again after its volumes move, or the test runs on old positions.
  if (ends->count != set->volume_count || set->volume_kind != kColCapsule)
    return HitSetTestVolume(contact, set, sphere, target, type, mask);
  if (!may_hit(set, target, type)) return 0;
  const auto* round = static_cast<const ColSphere*>(sphere);
  // The largest capsule radius is used so that the quick test covers every capsule: radii 0.2 and
  // 0.5 with a sphere of 0.3 give a reach of 0.8.
  const float reach = round->radius + ends->radius;
  // One box test can spare the whole loop; a volume that isn't a plain sphere skips this shortcut
  // and goes to the capsule tests.
  if (round->kind == kColSphere && !colpair::near_capsules(*centre, ends->lo, ends->hi, ends->span, reach)) return 0;
  for (int32_t v = 0; v < set->volume_count; ++v) {
    const void* mine = volume(set, v);
    if (!masked(set, mine, mask) && ColTestCapsuleSphereAt(contact, mine, &ends->a[v], &ends->b[v], sphere, centre) != 0)
      return 1;
  }
  return 0;
}

int32_t HitSetTestSets(ColContact* contact, const HitVolumeSet* a, const HitVolumeSet* b) {
  if ((a->state & kHitSetOff) != 0) return 0;
  // Two box sets are never tested against each other and report no touch.
  if (a->volume_kind == kColBox && b->volume_kind == kColBox) return 0;
  for (int32_t i = 0; i < a->volume_count; ++i) {
    for (int32_t j = 0; j < b->volume_count; ++j) {
      if (touch(contact, volume(a, i), volume(b, j)) != 0) return 1;
    }
  }
  return 0;
}

void HitSetCountHit(HitVolumeSet* set, const void* target, int32_t type) {
  Target t;
  if (!target_of(target, type, false, &t)) return;
  // Counts every accepted hit, including one for which the history has no room left.
  ++set->hits;
  const int found = find_entry(set->hit_class, set->hit_id, t);
  if (found >= 0) {
    ++set->hit_count[found];
    set->hit_time[found] = restart_time(set);
    // A repeated hit ends here, so the owner below is reached only by a hit on a target that had
    // no entry.
    return;
  }
  const int fresh = free_entry(set->hit_id);
  if (fresh >= 0) {
    set->hit_class[fresh] = t.klass;
    set->hit_id[fresh] = t.id;
    // Incremented, not set, so a free entry must already hold a count of 0 to record 1.
    ++set->hit_count[fresh];
    set->hit_time[fresh] = restart_time(set);
  }
  if (type != kHitTargetFighter) return;
  const auto* fighter = static_cast<const FighterObject*>(target);
  if (!counts_for_owner(fighter)) return;
  const FighterObject* owner = ChrGetOwner(fighter);
  // The owner gets its own entry, and hits rises once more. Comparing owner with fighter keeps a
  // fighter that is its own owner from recursing without end.
  if (owner != nullptr && owner != fighter) HitSetCountHit(set, owner, kHitTargetFighter);
}

void HitSetMarkHit(HitVolumeSet* set, const void* target, int32_t type) {
  Target t;
  if (!target_of(target, type, true, &t)) return;
  // Contacts have a history apart from hits: marking one changes neither hits nor the rehit rules.
  // A target already listed only has its time restarted.
  int entry = find_entry(set->contact_class, set->contact_id, t);
  if (entry < 0) {
    entry = free_entry(set->contact_id);
    if (entry < 0) return;
    set->contact_class[entry] = t.klass;
    set->contact_id[entry] = t.id;
  }
  set->contact_time[entry] = restart_time(set);
}

int32_t HitSetCanHit(const HitVolumeSet* set, const void* target, int32_t type) {
  Target t;
  if (!target_of(target, type, true, &t) || (set->state & kHitSetOff) != 0) return 0;
  const int entry = find_entry(set->contact_class, set->contact_id, t);
  if (entry < 0) return 1;
  // A negative interval refuses a listed target for good; otherwise it is accepted again once
  // contact_time reaches the interval.
  return set->recontact_interval < 0.0f || set->contact_time[entry] < set->recontact_interval ? 0 : 1;
}

void HitSetGetVolume(SdkVec3* out, const HitVolumeSet* set, int32_t n) {
  if (n < 0 || n >= set->volume_count) return;
  const void* v = volume(set, n);
  if (set->volume_kind == kColBox) {
    VolGetWorldBox(out, nullptr, nullptr, v);
  } else if (set->volume_kind == kColCapsule) {
    VolGetWorldSegment(nullptr, out, v);
  } else {
    VolGetWorldPos(out, v);
  }
}

void HitSetStorePositions(HitVolumeSet* set) {
  // Written as a negated comparison so that a NaN active_time also stores nothing. A set without a
  // positions array is skipped too.
  if (!(set->active_time > -1.0f) || (set->state & kHitSetOff) != 0 || set->positions == 0) return;
  // The array must have room for volume_count entries. HitSetFindGroundContact subtracts these
  // from the current centres to get each sphere's movement, so storing again before that query
  // loses the movement.
  for (int32_t i = 0; i < set->volume_count; ++i) HitSetGetVolume(&positions(set)[i], set, i);
}

int32_t HitSetFindGroundContact(const HitVolumeSet* set, SdkVec3* point, SdkVec3* direction, ColTriangle** triangle) {
  if (set == nullptr || (set->volume_kind != kColCapsule && set->volume_kind != kColSphere)) return 0;
  const SdkVec3 down = {0.0f, -1.0f, 0.0f};
  for (int32_t i = 0; i < set->volume_count; ++i) {
    const void* v = volume(set, i);
    if (VolIsActive(v) == 0) continue;
    SdkVec3 start, dir;
    float radius;
    if (set->volume_kind == kColCapsule) {
      SdkVec3 first;
      VolGetWorldSegment(&first, &start, v);
      // A capsule's direction runs from its first end to its second, and the ray below starts at
      // the second.
      dir = colgeo::sub(start, first);
      radius = static_cast<const ColCapsule*>(v)->radius;
    } else {
      VolGetWorldPos(&start, v);
      // Spheres at a height of 0.8 or more are dropped before the ray is cast; capsules have no
      // such limit.
      if (start.y >= 0.8f) continue;
      dir = set->positions != 0 ? colgeo::sub(start, positions(set)[i]) : SdkVec3{0.0f, 0.0f, 0.0f};
      radius = static_cast<const ColSphere*>(v)->radius;
    }
    SdkVec3 hit = start;
    ColTriangle* found = StgColRayCast(&start, &down, &hit, nullptr);
    // The ground counts only within the volume's radius below the start: with radius 0.5, a drop
    // of 0.4 is a contact and one of 0.6 is not.
    if (found == nullptr || colgeo::length(colgeo::sub(hit, start)) > radius) continue;
    // A zero length can't be made a unit vector, so up stands in. The y is then negated on output:
    // a move of (0.6, -0.8, 0) is returned as (0.6, 0.8, 0), and no move as (0, -1, 0).
    dir = colgeo::length(dir) > 0.0f ? colgeo::unit(dir) : SdkVec3{0.0f, 1.0f, 0.0f};
    *point = hit;
    *direction = {dir.x, -dir.y, dir.z};
    if (triangle != nullptr) *triangle = found;
    // The first active volume that reaches the ground decides, in array order, even if a later one
    // is closer.
    return 1;
  }
  return 0;
}

}  // extern "C"
