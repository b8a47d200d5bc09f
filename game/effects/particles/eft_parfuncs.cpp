/*
 * Supplies per-particle functions, looked up by type, and a view test for emitters. Attaching
 * takes a record from the shared trail pool, hangs it on the particle and sets its per-frame
 * update; detaching gives the record back. Ribbon particles also reserve room in their batch, and
 * that reserve must follow the trail length until detach returns it. The view test lives in heap
 * blocks owned by the emitter's operations and released by their on_free.
 */
#include "effects/particles/eft_parfuncs.h"

#include "core/base/heap.h"
#include "effects/particles/eft_batches.h"
#include "effects/system/effect_system.h"
#include "render3d/view/view_camera.h"
#include "sdk/string.h"

namespace {

// A ribbon draws up to 11 quads for its particle: 10 beyond its own are kept in its batch.
constexpr int32_t kRibbonReserve = 10;
constexpr uint32_t kCullVisible = 0x4;

EftpsParfunc parfuncs[3];

EftpsTrail* trail_of(const EftpsParticle* p) { return static_cast<EftpsTrail*>(p->function_work); }

int32_t batch_room(const EftpsParticle* p) { return p->batch->capacity - p->batch->in_use; }

bool ribbon(const EftpsParticle* p) { return (p->state & kStateRibbon) != 0 && p->batch != nullptr; }

// Returns 1 only when a ribbon's batch lacks room; an empty or absent pool gives 0 and leaves the
// particle without a trail.
int32_t attach_trail(EftpsParticle* p, EftpsParticleFn update) {
  EftpsTrail* t = GameEffects.trail_pool != nullptr ? static_cast<EftpsTrail*>(ItemPoolGet(GameEffects.trail_pool)) : nullptr;
  EftpsSetParticleWork(p, t);
  if (t == nullptr) return 0;
  if (ribbon(p)) {
    // More than 10 free places are needed: with 89 of 100 in use the trail attaches, with 90 the
    // record goes back.
    if (batch_room(p) <= kRibbonReserve) {
      ItemPoolPut(GameEffects.trail_pool, t);
      EftpsSetParticleWork(p, nullptr);
      return 1;
    }
    p->batch->in_use += kRibbonReserve;
  }
  // The reserve of 10 is this length of 12 less 2. Change one without the other and detach returns
  // the wrong amount.
  t->length = kTrailPositions;
  p->state |= kStateTrail;
  p->per_frame = update;
  t->count = 0;
  t->head = 0;
  return 0;
}

int32_t no_param(EftpsParticle*, uint8_t, float) { return 0; }

struct CullData {
  const ViewCamera* view;
  SdkVec3 centre;
  float radius;
};

int32_t cull_step(EftpsEmitter* e) {
  const CullData* d = static_cast<const CullData*>(e->ops->work);
  if (ViewIsPointVisible(d->view, &d->centre, d->radius) != 0) {
    e->rules |= kCullVisible;
  } else {
    e->rules &= ~kCullVisible;
  }
  return 0;
}

// Frees the operations it was called through, so callers must not touch e->ops afterwards.
int32_t cull_free(EftpsEmitter* e) {
  e->rules &= ~kCullVisible;
  HeapFree(&MainHeap, e->ops->work);
  HeapFree(&MainHeap, e->ops);
  e->ops = nullptr;
  return 0;
}

}  // namespace

extern "C" {

// Until this runs the table entries are empty. The order is the type number and must match
// kUpdates in EftpsGetParfuncUpdate.
void EftpsRegisterParfuncs(void) {
  parfuncs[0] = {EftpsTrailAttach, EftpsTrailDetach, EftpsTrailSetLength, "EFTPS_PARFUNC_TRAIL"};
  parfuncs[1] = {EftpsBoundAttach, EftpsBoundDetach, no_param, "EFTPS_PARFUNC_BOUND"};
  parfuncs[2] = {EftpsBoundTrailAttach, EftpsTrailDetach, no_param, "EFTPS_PARFUNC_BOUNDTRAIL"};
}

const EftpsParfunc* EftpsGetParfunc(uint32_t type) { return type < 3 ? &parfuncs[type] : nullptr; }

EftpsParticleFn EftpsGetParfuncUpdate(uint32_t type) {
  constexpr EftpsParticleFn kUpdates[] = {EftpsTrailUpdate, EftpsBoundUpdate, EftpsBoundTrailUpdate};
  return type < 3 ? kUpdates[type] : nullptr;
}

void EftpsSetParticleWork(EftpsParticle* p, void* record) { p->function_work = record; }

int32_t EftpsTrailAttach(EftpsParticle* p) { return attach_trail(p, EftpsTrailUpdate); }

int32_t EftpsBoundTrailAttach(EftpsParticle* p) { return attach_trail(p, EftpsBoundTrailUpdate); }

int32_t EftpsTrailDetach(EftpsParticle* p) {
  EftpsTrail* t = trail_of(p);
  if (t == nullptr) return 0;
  // Returns what is still reserved: a length cut from 12 to 5 lowered the reserve from 10 to 3,
  // and 5 - 2 = 3.
  if (ribbon(p)) p->batch->in_use -= t->length - 2;
  ItemPoolPut(GameEffects.trail_pool, t);
  EftpsSetParticleWork(p, nullptr);
  return 0;
}

int32_t EftpsTrailSetLength(EftpsParticle* p, uint8_t, float value) {
  EftpsTrail* t = trail_of(p);
  if (t == nullptr) return 0;
  const int32_t n = static_cast<int32_t>(value);
  // A ring needs a length of 1 to 12.
  if (n < 1 || n > kTrailPositions) return 0;
  if (ribbon(p)) {
    if (n - 2 >= batch_room(p)) return 0;
    // Only the difference is applied, keeping the reserve at length - 2.
    p->batch->in_use += n - t->length;
  }
  t->length = static_cast<int16_t>(n);
  return 0;
}

int32_t EftpsTrailUpdate(EftpsParticle* p) {
  EftpsTrail* t = trail_of(p);
  if (t == nullptr) return 0;
  // Writes at the head, then advances it around the ring: with length 5, head 4 goes back to 0.
  // The count stops growing at the length, after which the oldest position is overwritten.
  t->positions[t->head] = {p->position.x, p->position.y, p->position.z};
  if (t->count < t->length) ++t->count;
  t->head = (t->head + 1) % t->length;
  return 0;
}

int32_t EftpsBoundTrailUpdate(EftpsParticle*) { return 0; }

int32_t EftpsBoundAttach(EftpsParticle* p) {
  void* record = GameEffects.trail_pool != nullptr ? ItemPoolGet(GameEffects.trail_pool) : nullptr;
  EftpsSetParticleWork(p, record);
  // Without a record the per-frame function is left as it was.
  if (record != nullptr) p->per_frame = EftpsBoundUpdate;
  return 0;
}

int32_t EftpsBoundDetach(EftpsParticle* p) {
  if (p->function_work != nullptr) ItemPoolPut(GameEffects.trail_pool, p->function_work);
  EftpsSetParticleWork(p, nullptr);
  return 0;
}

int32_t EftpsBoundUpdate(EftpsParticle*) { return 0; }

// Replaces any operations the emitter has, letting their on_free release them first. The view is
// kept by pointer and must outlive the test; the centre is copied, so later moves of the caller's
// point have no effect. Returns null, with no operations set, if either allocation fails.
EftpsEmitterOps* EftpsSetEmitterCull(EftpsEmitter* e, const ViewCamera* view, const SdkVec3* centre, float radius) {
  if (e->ops != nullptr && e->ops->on_free != nullptr) e->ops->on_free(e);
  EftpsEmitterOps* ops = static_cast<EftpsEmitterOps*>(HeapAlloc(&MainHeap, sizeof(EftpsEmitterOps)));
  e->ops = ops;
  if (ops == nullptr) return nullptr;
  memset(ops, 0, sizeof *ops);
  CullData* data = static_cast<CullData*>(HeapAlloc(&MainHeap, sizeof(CullData)));
  if (data == nullptr) {
    HeapFree(&MainHeap, ops);
    e->ops = nullptr;
    return nullptr;
  }
  *data = {view, *centre, radius};
  *ops = {0, cull_step, cull_free, data};
  return ops;
}

}  // extern "C"
