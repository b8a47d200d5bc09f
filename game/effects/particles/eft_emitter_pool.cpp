// The emitter and frame pools, the live list and the emitter ids.
#include "core/base/heap.h"
#include "effects/particles/eft_data_slots.h"
#include "effects/particles/eft_emitter.h"
#include "effects/particles/eft_emitter_walk.h"
#include "effects/particles/eft_parfuncs.h"
#include "effects/particles/eft_particle.h"
#include "effects/common/eft_rand.h"
#include "sdk/math.h"
#include "sdk/string.h"

EftpsCounts GameEftCounts;
EftEmitterWalk GameEftEmitterWalk;

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kFloatEpsilon = 1.1920929e-7f;
// Start value for a full emitter with a positive rate, the last float below 1, so the accumulator
// begins just short of a whole particle.
constexpr float kJustBelowOne = 0.99999988f;
constexpr uint16_t kFirstId = 256;

// Each pool is one heap block plus a list of its unused nodes. A node's next pointer serves the
// free list or the live list, so a node must leave one before it joins the other.
struct EmitterPools {
  EftpsEmitter* emitters;  // the pool's block
  EftpsEmitter* free_emitters;
  EftpsFrame* frames;
  EftpsFrame* free_frames;
  uint16_t id_counter = kFirstId;
};

EmitterPools pools;

template <typename T>
T* pool_block(uint32_t count, T** free_list) {
  // Multiplied in 64 bits so that a huge count fails the limit test instead of wrapping to a small
  // allocation.
  const uint64_t bytes = uint64_t{count} * sizeof(T);
  *free_list = nullptr;
  if (count == 0 || bytes > 0xFFFFFFF0u) return nullptr;
  T* block = static_cast<T*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)));
  if (block == nullptr) return nullptr;
  memset(block, 0, static_cast<size_t>(bytes));
  // Links from the last node to the first, so the head ends up at block[0] and nodes are first
  // handed out in address order.
  for (uint32_t i = count; i-- > 0;) {
    block[i].next = *free_list;
    *free_list = &block[i];
  }
  return block;
}

void count_up(int32_t* live, int32_t* max) {
  if (++*live > *max) *max = *live;
}

void start_accumulator(EftpsEmitter* e) {
  if ((e->flags & kEmitterStartFull) == 0) {
    e->accumulator = e->rate < 0.0f ? 0.0f : effect_rand_unit();
  } else if (e->rate > 0.0f) {
    e->accumulator = kJustBelowOne;
  } else {
    // The rate is zero or negative here: -0.25 gives 0.75 and starts at 1, while -1 gives 0 and
    // starts at 0.
    e->accumulator = e->rate + 1.0f > kFloatEpsilon ? 1.0f : 0.0f;
  }
}

// Cases 2 and 8 measure e->direction, so the direction must be set first. Entries not written here
// stay zero from the memset in EftpsEmitterCreate.
void store_shape(EftpsEmitter* e, const EftpsDef* def) {
  const float a = def->shape[0], b = def->shape[1], c = def->shape[2];
  float* p = e->shape;
  switch (def->kind & kDefShapeMask) {
    case 0: case 3: case 4: case 6: case 7:
      p[0] = a;
      p[1] = b;
      // Two zero angles stand for a full turn.
      if (a == 0.0f && b == 0.0f) p[1] = kTwoPi;
      if ((def->kind & kDefShapeMask) >= 6) p[2] = c;
      break;
    case 1:
      p[0] = a, p[1] = b, p[2] = c;
      break;
    case 2:
      p[0] = sdk_vec3_length(&e->direction);
      break;
    case 5:
      // Packs the signs of the three extents into bits 0 to 2: (-1, 2, -3) gives 1 | 4 = 5.
      p[kBoxFaceMode] = static_cast<float>((a < 0.0f ? 1 : 0) | (b < 0.0f ? 2 : 0) | (c < 0.0f ? 4 : 0));
      p[1] = a, p[2] = b, p[3] = c;
      // Writes only the diagonal of three axis vectors, (a,0,0), (0,b,0) and (0,0,c), at entries
      // 4, 8 and 12.
      p[kBoxAxisX] = a;
      p[kBoxAxisY + 1] = b;
      p[kBoxAxisZ + 2] = c;
      break;
    case 8:
      p[0] = sdk_vec3_length(&e->direction);
      p[2] = fabsf(a);
      // The sign of the first parameter moves to the speed, and entry 2 keeps its magnitude.
      if (a < 0.0f) p[0] = -p[0];
      break;
    default:
      break;
  }
}

void from_definition(EftpsEmitter* e, uint32_t list, uint32_t slot, uint32_t definition, const EftpsDef* def) {
  e->kind = def->kind;
  e->slot = static_cast<uint8_t>(slot);
  e->list = static_cast<uint8_t>(list);
  e->group = static_cast<uint8_t>(def->group);
  e->definition = static_cast<uint8_t>(definition);
  e->flags = def->flags;
  e->particle_life = def->particle_life;
  e->life = static_cast<float>(def->emitter_life);
  e->direction = {def->direction[0], def->direction[1], def->direction[2]};
  e->gravity = def->gravity;
  e->drag = def->drag;
  e->size = def->size;
  e->radius = def->radius;
  e->spread = def->spread;
  e->rate = def->rate;
  e->program = def->program;
  e->draw_order = -1;
  e->time_scale = 1.0f;
  e->visibility_radius = 1.0f;
  sdk_mat4_identity(&e->local);
  // Reads flags and rate, so it must follow their assignment above.
  start_accumulator(e);
  const EftpsTexGroup* group = EftDataSlotGroup(slot, def->group);
  if (group != nullptr && group->flagged != 0) e->flags |= kEmitterGroupFlagged;
  store_shape(e, def);
}

// Linked after the emitter being emitted, so that the walk reaches it in the same pass;
// otherwise after the first emitter.
void link_new(EftpsEmitter* e) {
  EftEmitterWalk& walk = GameEftEmitterWalk;
  // With live list A, C and A being emitted, a new B gives A, B, C and the walk goes on at B. A
  // second one made by A goes in before B.
  EftpsEmitter* after = walk.current != nullptr ? walk.current : walk.live;
  if (after == nullptr) {
    e->next = nullptr;
    walk.live = e;
    return;
  }
  e->next = after->next;
  after->next = e;
  if (after == walk.current) walk.next = e;
}

// The previous node must be the true predecessor, or null when e is the head.
void unlink(EftpsEmitter* e, EftpsEmitter* previous) {
  EftEmitterWalk& walk = GameEftEmitterWalk;
  if (previous != nullptr) {
    previous->next = e->next;
  } else {
    walk.live = e->next;
  }
  // Moves the walk past the node being removed; otherwise it would continue into the free list.
  if (walk.next == e) walk.next = e->next;
  if (walk.current == e) walk.current = nullptr;
}

// Returns null for the head. The emitter must be live, since for any other the loop runs out and
// returns the tail.
EftpsEmitter* previous_of(const EftpsEmitter* e) {
  EftpsEmitter* previous = nullptr;
  for (EftpsEmitter* at = GameEftEmitterWalk.live; at != nullptr && at != e; at = at->next) previous = at;
  return previous;
}

// True while someone besides the emitter still holds the frame it owns and follows a matrix for;
// the emitter's own hold is the one counted in holders > 1.
bool kept_for_frame(const EftpsEmitter* e) {
  const uint16_t both = kDefSharedFrame | kDefFollow;
  return (e->kind & both) == both && e->follow != nullptr && e->frame != nullptr && e->frame->owner == e &&
         e->frame->holders > 1;
}

}  // namespace

extern "C" {

void EftpsEmitterPoolInit(uint32_t count) {
  pools.emitters = pool_block(count, &pools.free_emitters);
  GameEftEmitterWalk = {};
  // Clears the frame counts as well, so this must run before any frame is taken.
  GameEftCounts = {};
}

// Drops the block without visiting live emitters, so their on_free operations and frame releases
// run only if they were freed beforehand.
void EftpsEmitterPoolTerm(void) {
  if (pools.emitters != nullptr) HeapFree(&MainHeap, pools.emitters);
  pools.emitters = nullptr;
  pools.free_emitters = nullptr;
  GameEftEmitterWalk = {};
}

int32_t EftpsFramePoolInit(uint32_t count) {
  pools.frames = pool_block(count, &pools.free_frames);
  return pools.frames != nullptr ? static_cast<int32_t>(count) : 0;
}

void EftpsFramePoolTerm(void) {
  if (pools.frames != nullptr) HeapFree(&MainHeap, pools.frames);
  pools.frames = nullptr;
  pools.free_frames = nullptr;
}

EftpsEmitter* EftpsEmitterLive(void) { return GameEftEmitterWalk.live; }

uint16_t EftpsNextId(void) {
  // After 65535 the sum wraps to 0 and is raised to 256, so ids below 256 are not handed out. The
  // first id is 257, because the counter is raised before use.
  uint16_t id = static_cast<uint16_t>(pools.id_counter + 1);
  if (id < kFirstId) id = kFirstId;
  pools.id_counter = id;
  return id;
}

EftpsEmitter* EftpsEmitterCreate(uint32_t list, uint32_t slot, uint32_t definition) {
  if (list > 7 || slot >= kEftDataSlots) return nullptr;
  const EftpsDef* def = EftDataSlotDef(slot, definition);
  EftpsEmitter* e = pools.free_emitters;
  // Both checks come before the node is taken, so a failure leaves the free list unchanged.
  if (def == nullptr || e == nullptr) return nullptr;
  pools.free_emitters = e->next;
  memset(e, 0, sizeof *e);
  e->id = EftpsNextId();
  from_definition(e, list, slot, definition, def);
  link_new(e);
  count_up(&GameEftCounts.emitters, &GameEftCounts.emitters_max);
  return e;
}

EftpsEmitter* EftpsEmitterCreateFollow(uint32_t list, uint32_t slot, uint32_t definition, const SdkMat4* matrix) {
  EftpsEmitter* e = EftpsEmitterCreate(list, slot, definition);
  if (e == nullptr) return nullptr;
  // Keeps the pointer, not a copy, so the matrix must outlive the emitter's use of it.
  e->follow = matrix;
  e->kind |= kDefFollow;
  return e;
}

EftpsEmitter* EftpsEmitterFree(EftpsEmitter* e, EftpsEmitter* previous) {
  if ((e->kind & kDefFreeParticles) != 0) EftpsEmitterFreeParticles(e);
  // An emitter with particles left, or whose frame others hold, is only stopped and stays on the
  // live list. Returning e lets the caller's walk go on from it, and a later call can finish the
  // job.
  if (e->particle_count > 0 || kept_for_frame(e)) {
    e->rate = 0.0f;
    e->life = -1.0f;
    e->flags &= ~kEmitterPaused;
    return e;
  }
  // Runs while the emitter is still linked and holds its frame, so the operation sees it whole.
  if (e->ops != nullptr && e->ops->on_free != nullptr) e->ops->on_free(e);
  unlink(e, previous);
  EftpsEmitterDetachFrame(e);
  e->follow = nullptr;
  e->next = pools.free_emitters;
  pools.free_emitters = e;
  --GameEftCounts.emitters;
  return previous;
}

void EftpsEmitterKill(EftpsEmitter* e) { EftpsEmitterFree(e, previous_of(e)); }

void EftpsEmitterKillById(uint16_t id, int with_particles) {
  for (EftpsEmitter* e = GameEftEmitterWalk.live; e != nullptr;) {
    // Read first, because freeing relinks e->next into the free list.
    EftpsEmitter* next = e->next;
    if (e->id == id) {
      // The bit stays on the emitter, so its particles are freed by this call and by any later
      // EftpsEmitterFree.
      if (with_particles != 0) e->kind |= kDefFreeParticles;
      EftpsEmitterKill(e);
    }
    e = next;
  }
}

void EftpsEmitterKillAll(void) {
  for (EftpsEmitter* e = GameEftEmitterWalk.live; e != nullptr;) {
    EftpsEmitter* next = e->next;
    EftpsEmitterKill(e);
    e = next;
  }
}

void EftpsEmitterFreeParticles(EftpsEmitter* e) {
  EftpsNode* head = EftpsParticleList(e->list);
  for (EftpsNode* node = head->next; node != head;) {
    EftpsNode* next = node->next;
    EftpsParticle* p = node->self;
    // Nodes are reused, so the pointer alone could match particles of an earlier emitter in the
    // same node; the id tells them apart.
    if (p->emitter == e && p->id == e->id) EftpsParticleFree(p);
    node = next;
  }
}

// Returns the emitter's existing frame if it has one, and mode is then ignored. A new frame starts
// with the emitter as its one holder and a null owner, which kept_for_frame needs set to e.
EftpsFrame* EftpsEmitterFrame(EftpsEmitter* e, uint8_t mode) {
  if (e->frame != nullptr) return e->frame;
  EftpsFrame* f = pools.free_frames;
  if (f == nullptr) return nullptr;
  pools.free_frames = f->next;
  memset(f, 0, sizeof *f);
  f->scale = {1.0f, 1.0f, 1.0f};
  sdk_mat4_identity(&f->matrix);
  f->holders = 1;
  f->id = e->id;
  f->mode = mode;
  e->frame = f;
  count_up(&GameEftCounts.frames, &GameEftCounts.frames_max);
  return f;
}

int32_t EftpsFrameHold(EftpsFrame* f) { return ++f->holders; }

int32_t EftpsFrameLetGo(EftpsFrame* f) {
  if (f->holders > 0) --f->holders;
  if (f->holders > 0) return f->holders;
  // Called before the frame joins the free list, while its contents are still intact.
  if (f->release_hook != nullptr) f->release_hook(f);
  f->next = pools.free_frames;
  pools.free_frames = f;
  --GameEftCounts.frames;
  return 0;
}

// Fails with -1 if the emitter already has a frame, so a hold is never overwritten; otherwise
// returns the new holder count.
int32_t EftpsEmitterAttachFrame(EftpsEmitter* e, EftpsFrame* f) {
  if (e == nullptr || f == nullptr || e->frame != nullptr) return -1;
  e->frame = f;
  return EftpsFrameHold(f);
}

int32_t EftpsEmitterDetachFrame(EftpsEmitter* e) {
  EftpsFrame* f = e->frame;
  if (f == nullptr) return -1;
  e->frame = nullptr;
  // Other holders may keep the frame after this emitter's node is reused, so the owner pointer
  // must not stay behind.
  if (f->owner == e) f->owner = nullptr;
  return EftpsFrameLetGo(f);
}

}  // extern "C"
