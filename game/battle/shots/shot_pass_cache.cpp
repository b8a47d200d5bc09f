#include "battle/shots/shot_pass_cache.h"

#include "battle/shots/shot_geometry.h"
#include "battle/shots/shot_motion.h"
#include "battle/shots/shot_pool.h"
#include "fighters/col_volume.h"
#include "fighters/hit_set_volumes.h"

namespace {

constexpr float kHuge = 3.0e38f, kRounding = 1.0e-3f;

// Per pool record: fresh is stamped with the running pass's number (0 is no pass).
struct Entry {
  uint32_t fresh;
  ShotBound bound;
};

uint32_t pass_number, running_pass;
Entry entries[kShotRecords];

Entry* entry_of(const ShotObject* s) {
  const ItemPool* pool = GameShots.pool;
  if (pool == nullptr || pool->item_size == 0) return nullptr;
  const uint8_t* at = reinterpret_cast<const uint8_t*>(s);
  if (at < pool->first) return nullptr;
  const uint32_t index = static_cast<uint32_t>(at - pool->first) / pool->item_size;
  return index < kShotRecords ? &entries[index] : nullptr;
}

void stamp(const ShotObject* s, uint32_t value) {
  if (Entry* e = entry_of(s)) e->fresh = value, e->bound.pass = 0;
}

void grow(ShotBound* b, const SdkVec3& p) {
  const float v[3] = {p.x, p.y, p.z};
  float* lo = &b->lo.x;
  float* hi = &b->hi.x;
  for (int i = 0; i < 3; ++i) {
    if (!__builtin_isfinite(v[i])) b->flags |= kShotBoundUnbounded;
    if (v[i] < lo[i]) lo[i] = v[i];
    if (v[i] > hi[i]) hi[i] = v[i];
  }
}

// An active volume at each place of the drawn position.
void add_at(ShotBound* b, const void* volume, SdkVec3* drawn, const SdkVec3* places) {
  if (VolIsActive(volume) == 0) return;
  for (int32_t p = 0; p < 3; ++p) {
    *drawn = places[p];
    ShotBoundAdd(b, volume);
  }
}

// The shot's volumes (its slots, and its set's list unless that is the slots) with its drawn
// position as it is, at its previous position and at its position, the drawn position kept.
void measure(ShotObject* s, ShotBound* b) {
  ShotBoundEmpty(b);
  ShotTaskWork* w = ShotTaskOf(s);
  SdkVec3 none = {0.0f, 0.0f, 0.0f};
  SdkVec3* drawn = w != nullptr ? ShotRow(w->drawn_matrix, 3) : &none;
  const SdkVec3 places[] = {*drawn, s->previous_position, s->position};
  const HitVolumeSet& set = s->set;
  const bool capsules = set.volume_kind == kColCapsule;
  const uint8_t* const slots = capsules ? s->capsules[0] : s->spheres[0];
  const bool own = (capsules || set.volume_kind == kColSphere) && set.volume_count <= kShotVolumeSlots &&
                   set.volumes == static_cast<uint32_t>(reinterpret_cast<uintptr_t>(slots));
  const uint32_t stride = capsules ? sizeof s->capsules[0] : sizeof s->spheres[0];
  for (int32_t i = 0; i < kShotVolumeSlots; ++i) add_at(b, slots + stride * static_cast<uint32_t>(i), drawn, places);
  for (int32_t i = 0; !own && i < set.volume_count; ++i) add_at(b, hitset::volume(&set, i), drawn, places);
  *drawn = places[0];
  ShotBoundClose(b);
}

// Within a pass the shot's kept box, measured when stale; else `local`, measured now.
const ShotBound* bound_of(ShotObject* s, ShotBound* local) {
  Entry* e = running_pass != 0 ? entry_of(s) : nullptr;
  if (e == nullptr) return measure(s, local), local;
  if (e->bound.pass != running_pass) {
    measure(s, &e->bound);
    e->bound.pass = running_pass;
  }
  return &e->bound;
}

// Measured in this pass, and fresh when asked to be.
bool known(const Entry* e, bool fresh) {
  return e != nullptr && e->bound.pass == running_pass && (!fresh || e->fresh == running_pass);
}

}  // namespace

extern "C" {

void ShotRefreshPassBegin(void) {
  if (++pass_number == 0) {
    for (Entry& e : entries) e.fresh = e.bound.pass = 0;
    pass_number = 1;
  }
  running_pass = pass_number;
}

void ShotRefreshPassEnd(void) { running_pass = 0; }

void ShotRefreshOnce(ShotObject* s) {
  ShotTaskWork* w = ShotTaskOf(s);
  if (w == nullptr) return;
  const Entry* e = entry_of(s);
  if (running_pass != 0 && e != nullptr && e->fresh == running_pass) return;
  ShotBeamRefresh(w);
  ShotRefreshDone(s);
}

void ShotRefreshDone(ShotObject* s) { stamp(s, running_pass); }

void ShotRefreshStale(ShotObject* s) { stamp(s, 0); }

void ShotBoundEmpty(ShotBound* b) {
  b->lo = {kHuge, kHuge, kHuge};
  b->hi = {-kHuge, -kHuge, -kHuge};
  b->radius = 0.0f;
  b->flags = 0;
}

void ShotBoundAdd(ShotBound* b, const void* volume) {
  if (VolIsActive(volume) == 0) return;
  const auto* sphere = static_cast<const ColSphere*>(volume);
  float radius = 0.0f;
  if (sphere->kind == kColSphere) {
    SdkVec3 c;
    VolGetWorldPos(&c, volume);
    grow(b, c);
    radius = sphere->radius;
  } else if (sphere->kind == kColCapsule) {
    SdkVec3 a, c;
    VolGetWorldSegment(&a, &c, volume);
    grow(b, a);
    grow(b, c);
    radius = static_cast<const ColCapsule*>(volume)->radius;
    b->flags |= kShotBoundCapsule;
  } else {
    b->flags |= kShotBoundUnbounded;
  }
  if (radius > b->radius) b->radius = radius;
}

// Sphere pairs and sphere-capsule pairs touch within the radii's sum, so each box grows by its
// radius; capsule pairs compare that sum with the squared distance, reaching its square root,
// which is at most the sum of the radii's roots, so a box with capsules grows by the larger of
// its radius and its root. The margin covers the tests' rounding.
void ShotBoundClose(ShotBound* b) {
  float reach = b->radius, scale = 0.0f;
  if ((b->flags & kShotBoundCapsule) != 0 && __builtin_sqrtf(reach) > reach) reach = __builtin_sqrtf(reach);
  const float* ends = &b->lo.x;  // lo and hi, six coordinates
  for (int i = 0; i < 6; ++i) {
    const float size = __builtin_fabsf(ends[i]);
    if (size > scale) scale = size;
  }
  const float grow_by = reach + kRounding * (0.5f + reach + scale);
  b->reach_lo = {b->lo.x - grow_by, b->lo.y - grow_by, b->lo.z - grow_by};
  b->reach_hi = {b->hi.x + grow_by, b->hi.y + grow_by, b->hi.z + grow_by};
}

int32_t ShotsApart(ShotObject* a, ShotObject* b) {
  ShotBound local;
  return ShotApartFrom(a, bound_of(b, &local));
}

int32_t ShotApartFrom(ShotObject* s, const ShotBound* b) {
  ShotBound local;
  return ShotBoundsApart(bound_of(s, &local), b);
}

const ShotBound* ShotKnownBound(const ShotObject* s, int32_t fresh) {
  const Entry* e = running_pass != 0 ? entry_of(s) : nullptr;
  return known(e, fresh != 0) ? &e->bound : nullptr;
}


void ShotBoundStale(const ShotObject* s) {
  if (Entry* e = entry_of(s)) e->bound.pass = 0;
}

}  // extern "C"
