/*
 * Turns a shot's parameter record into a working hit set. ShotInitFromDef chooses between spheres
 * and capsules, initialises the set over the shot's own slot arrays, and lets build_volumes fill
 * those slots from the package's volume list. The number actually built then replaces the
 * provisional count, and the attack words and owner go on last. The task work supplies the
 * matrices the volumes hang on, so without it the slots are not filled here.
 */
#include "battle/shots/shot_setup.h"

#include "battle/shots/shot_package.h"
#include "battle/shots/shot_params.h"
#include "fighters/col_volume.h"
#include "fighters/hit_set.h"

namespace {

constexpr uint32_t kTouchesNothing = 0x401C;  // behaviour flags of a shot without volumes
constexpr uint32_t kSphereFlag10000 = 0x200;  // class flags: its spheres get flag 0x10000
constexpr int32_t kInitialCount = 5, kOwnerClassShot = 1;
constexpr int32_t kListEnd = -1, kSkipSlot = -2, kTypeA = 3, kTypeB = 4;
constexpr int32_t kSphereWords = 5, kCapsuleWords = 8;

enum Shape { kSpheres, kCapsules, kFirstCapsule };

// The kind's shape, overridden by the list's first word.
Shape shape_of(int32_t kind, int32_t first) {
  // Kind 3 stops after one capsule, unless the list opens with 5, which asks for the full run
  // whatever the kind.
  const Shape capsules = kind == 3 ? kFirstCapsule : kCapsules;
  // This word is also the type of the first entry, because build_volumes reads from the same
  // offset. A kind 2 list opening with 1 therefore becomes spheres, while one opening with 3 keeps
  // the kind's capsules.
  switch (first) {
    case 1: return kSpheres;
    case 2: return capsules;
    case 5: return kCapsules;
    default: return kind == 2 || kind == 3 ? capsules : kSpheres;
  }
}

// The word is read as signed, so 250 gives 2.5 and 0xFFFFFF9C (-100) gives -1.0.
float hundredths(uint32_t word) { return 0.01f * static_cast<float>(static_cast<int32_t>(word)); }
SdkVec3 point_at(const uint32_t* words) { return {hundredths(words[0]), hundredths(words[1]), hundredths(words[2])}; }

// The five entry words are the type, the centre's x, y, z and the radius.
void build_sphere(ShotObject* s, ShotTaskWork* w, int32_t slot, const uint32_t* e) {
  auto* v = reinterpret_cast<ColSphere*>(s->spheres[slot]);
  const SdkVec3 centre = point_at(e + 1);
  ColMakeSphere(v, reinterpret_cast<const SdkMat4*>(w->drawn_matrix), &centre, hundredths(e[4]) * s->volume_scale);
  v->flags |= 0x8;
  if ((s->class_flags & kSphereFlag10000) != 0) v->flags |= 0x10000;
  const int32_t type = static_cast<int32_t>(e[0]);
  // Flag 0x4000 makes the stage tests pass over this sphere.
  if (type == kTypeA) v->flags |= 0x4000;
  if (type == kTypeB) v->flags |= 0x8000;
  VolClearHit(v);
}

// The eight entry words are the type, two end points and the radius. The first end hangs on the
// start matrix and the second on the drawn one, so the capsule spans the path between them.
void build_capsule(ShotObject* s, ShotTaskWork* w, int32_t slot, const uint32_t* e) {
  auto* v = reinterpret_cast<ColCapsule*>(s->capsules[slot]);
  const SdkVec3 a = point_at(e + 1), b = point_at(e + 4);
  ColMakeCapsule(v, reinterpret_cast<const SdkMat4*>(w->start_matrix), &a, reinterpret_cast<const SdkMat4*>(w->drawn_matrix),
                 &b, hundredths(e[7]) * s->volume_scale);
  v->flags |= 0x10;
  const int32_t type = static_cast<int32_t>(e[0]);
  // Flag 0x80 takes the capsule out of the swept stage test; the ground tests skip on a different
  // bit.
  if (type == kTypeA) v->flags |= 0x80;
  if (type == kTypeB) v->flags |= 0x100;
  VolClearHit(v);
}

// Up to eleven entries into the set's slots, the list ending at -1 or where it leaves the package.
void build_volumes(ShotObject* s, ShotTaskWork* w, const SeqContext* package, uint32_t list, Shape shape) {
  const bool spheres = shape == kSpheres;
  const uint32_t entry_bytes = 4 * static_cast<uint32_t>(spheres ? kSphereWords : kCapsuleWords);
  uint8_t* const first = spheres ? s->spheres[0] : s->capsules[0];
  const uint32_t stride = spheres ? sizeof s->spheres[0] : sizeof s->capsules[0];
  int32_t slot = 0;
  for (uint32_t offset = list; slot < kShotVolumeSlots; offset += entry_bytes) {
    const uint32_t* e = ShotPackageAt(package, offset, entry_bytes);
    if (e == nullptr || static_cast<int32_t>(e[0]) == kListEnd) return;
    // A skip entry leaves a slot unbuilt but still occupies a full entry, 20 bytes for spheres or
    // 32 for capsules.
    if (static_cast<int32_t>(e[0]) == kSkipSlot) {
      ++slot;
      continue;
    }
    while (slot < kShotVolumeSlots && VolIsActive(first + stride * slot) != 0) ++slot;
    if (slot == kShotVolumeSlots) return;
    spheres ? build_sphere(s, w, slot, e) : build_capsule(s, w, slot, e);
    ++slot;
    ++s->volumes_built;
    if (shape == kFirstCapsule) return;
  }
}

}  // namespace

extern "C" {

void ShotInitFromDef(ShotObject* s, ShotTaskWork* w, const ShotParams* p) {
  const auto* package = reinterpret_cast<const SeqContext*>(static_cast<uintptr_t>(s->package));
  // Null when the offset lies outside the package; the shape then comes from the kind alone and no
  // volume is built.
  const uint32_t* list = p->volume_list != 0 ? ShotPackageAt(package, p->volume_list, 4) : nullptr;
  if (p->volume_list == 0) {
    s->behaviour_flags |= kTouchesNothing;
    HitSetInitSpheres(&s->set, kOwnerClassShot, s->id, &s->time_step, s->spheres, nullptr, 0);
  } else {
    const Shape shape = shape_of(s->kind, list != nullptr ? static_cast<int32_t>(list[0]) : 0);
    if (shape == kSpheres)
      HitSetInitSpheres(&s->set, kOwnerClassShot, s->id, &s->time_step, s->spheres, nullptr, kInitialCount);
    else
      HitSetInitCapsules(&s->set, kOwnerClassShot, s->id, &s->time_step, s->capsules, nullptr, kInitialCount);
    if (list != nullptr && w != nullptr) build_volumes(s, w, package, p->volume_list, shape);
    // Overwrites the initial count of 5 given to the set above.
    s->set.volume_count = s->volumes_built;
  }
  ShotApplyAttackWords(s, p);
  HitSetSetOwner(&s->set, s->owner);
}

}  // extern "C"
