// The particle pool, its 16 lists, spawning and releasing.
#include "core/base/heap.h"
#include "effects/particles/eft_batches.h"
#include "effects/particles/eft_data_slots.h"
#include "effects/particles/eft_emitter.h"
#include "effects/particles/eft_parfuncs.h"
#include "effects/particles/eft_particle.h"
#include "sdk/string.h"

// Keeps the particle records in one heap block and moves them between a free list and 16 update
// lists, so spawning and releasing relink nodes and allocate no records. EftpsParticlePoolInit has
// to fill the free list first. A spawn then takes a batch, a record and, through its emitter, a
// frame and a place in the emitter's count; free_record gives all of these back. The attach points
// are shared between particles by a holder count, and the last holder frees a matrix that the
// point owns.
EftAttachPoint GameEftAttach[kAttachPoints];

namespace {

struct ParticlePool {
  EftpsNode lists[kParticleLists];
  EftpsNode free_list;
  EftpsParticle* block;
};

ParticlePool pool;

// EftpsIsSentinel tests for this value, which tells a list head from a particle, whose first word
// is its own address.
EftpsParticle* const kSentinelMark = reinterpret_cast<EftpsParticle*>(uintptr_t{1});

void init_list(EftpsNode* head) {
  head->self = kSentinelMark;
  head->prev = head;
  head->next = head;
}

// With a list's sentinel as `at` this appends at the tail, because the node before the head is the
// last one.
void link_before(EftpsNode* node, EftpsNode* at) {
  node->next = at;
  node->prev = at->prev;
  at->prev->next = node;
  at->prev = node;
}

void unlink(EftpsNode* node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
}

// The emitter's rules that particles keep, in the particle's bits.
uint32_t copied_rules(uint32_t rules) {
  // The two tables pair up by index. Rules 0x22 have bits 1 and 5 set, which go to bits 0 and 2
  // and give 0x5.
  constexpr uint8_t kFrom[] = {1, 5, 6, 7, 9, 10, 11, 12};
  constexpr uint8_t kTo[] = {0, 2, 3, 4, 5, 6, 7, 8};
  uint32_t out = 0;
  for (int i = 0; i < 8; ++i) out |= ((rules >> kFrom[i]) & 1u) << kTo[i];
  return out;
}

void from_request(EftpsParticle* p, const EftpsSpawnRequest* q) {
  p->list = q->list;
  p->slot = static_cast<uint8_t>(q->slot);
  p->group = static_cast<uint8_t>(q->group);
  p->state = q->flags | (q->flagged != 0 ? uint32_t{kStateGroupFlagged} : 0u);
  p->position = {q->position.x, q->position.y, q->position.z, 0.0f};
  p->velocity = {q->velocity.x, q->velocity.y, q->velocity.z, 0.0f};
  p->size = q->size;
  p->gravity = q->gravity;
  p->drag = q->drag;
  p->program = q->program;
  p->user_byte = 255;
  // The -1 makes the first update find an expired wait and run the program at once; 0 would leave
  // the program idle.
  p->wait = q->program != nullptr ? -1.0f : 0.0f;
  // The extra 1 pays for the first countdown, which comes before the motion: with a step of 1, a
  // life of 10 starts at 11 and moves ten times. A life of -1 gives 0, which is endless.
  p->life = static_cast<float>(1 + q->life);
  p->user[0] = 51, p->user[1] = 1, p->user[2] = 255;
  p->colour1 = {255, 255, 255, 255};
  p->pair_a[0] = p->pair_a[1] = p->pair_b[0] = p->pair_b[1] = 255;
  p->tail_alpha = 1.0f;
}

void from_emitter(EftpsParticle* p, EftpsEmitter* e, const EftpsParticle* parent) {
  p->emitter = e;
  if (e == nullptr) {
    p->id = EftpsNextId();
    p->time_scale = 1.0f;
    return;
  }
  p->rules = copied_rules(e->rules);
  p->id = e->id;
  // A child of a particle with kParticleOwnFrame does not take the emitter's frame here.
  if (parent == nullptr || (parent->rules & kParticleOwnFrame) == 0) EftpsParticleAttachFrame(p, e->frame);
  p->time_scale = e->time_scale;
  ++e->particle_count;
  p->owner = e->owner;
}

void detach_functions(EftpsParticle* p) {
  const EftpsEmitter* e = p->emitter;
  if (e != nullptr && e->parfuncs != nullptr && e->parfuncs->detach != nullptr) e->parfuncs->detach(p);
}

void let_go_attach_point(EftpsParticle* p) {
  if ((p->state & kStateAttach) == 0) return;
  EftAttachPoint& point = GameEftAttach[(p->state >> kStateAttachShift) & 7];
  if (point.holders > 0) --point.holders;
  // The matrix stays while another particle holds the point, and a matrix the point does not own
  // is left alone. Clearing the point afterwards makes the next write allocate a new one.
  if (point.holders > 0 || point.owned == 0) return;
  HeapFree(&MainHeap, point.matrix);
  point = {};
}

// Everything the particle holds goes back, and the record to the free list.
void free_record(EftpsParticle* p) {
  // The node joins the tail of the free list, so its links no longer lead through its old list.
  // The other fields keep their values until the next spawn clears them, which the steps below
  // rely on.
  unlink(&p->node);
  link_before(&p->node, &pool.free_list);
  --GameEftCounts.particles;
  if (p->batch != nullptr) EftpsBatchRelease(p->batch);
  if (p->emitter != nullptr) --p->emitter->particle_count;
  EftpsParticleDetachFrame(p);
  let_go_attach_point(p);
}

}  // namespace

extern "C" {

int32_t EftpsParticlePoolInit(uint32_t count) {
  for (EftpsNode& head : pool.lists) init_list(&head);
  init_list(&pool.free_list);
  const uint64_t bytes = uint64_t{count} * sizeof(EftpsParticle);
  // The size is worked out in 64 bits so that a large count cannot wrap to a small allocation. A
  // count of 0 fails like a failed allocation, with -1 and an empty free list.
  pool.block = bytes <= 0xFFFFFFF0u && count != 0
                   ? static_cast<EftpsParticle*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)))
                   : nullptr;
  if (pool.block == nullptr) return -1;
  memset(pool.block, 0, static_cast<size_t>(bytes));
  for (uint32_t i = 0; i < count; ++i) {
    pool.block[i].node.self = &pool.block[i];
    link_before(&pool.block[i].node, &pool.free_list);
  }
  return static_cast<int32_t>(count);
}

void EftpsParticlePoolTerm(void) {
  for (EftpsNode& head : pool.lists) init_list(&head);
  init_list(&pool.free_list);
  if (pool.block != nullptr) HeapFree(&MainHeap, pool.block);
  pool.block = nullptr;
}

int32_t EftpsParticleSystemInit(uint32_t count) {
  const int32_t made = EftpsParticlePoolInit(count);
  EftpsBatchesInit();
  memset(GameEftAttach, 0, sizeof GameEftAttach);
  return made;
}

void EftpsParticleSystemTerm(void) {
  EftpsParticlePoolTerm();
  EftpsFreeAllBatches();
  // A point's own block outlives its particles only when they never let go of it in order.
  for (EftAttachPoint& point : GameEftAttach) {
    if (point.owned != 0) HeapFree(&MainHeap, point.matrix);
    point = {};
  }
}

EftpsNode* EftpsParticleList(uint32_t n) { return &pool.lists[n & (kParticleLists - 1)]; }

EftpsParticle* EftpsSpawnParticle(const EftpsSpawnRequest* q) {
  EftpsBatch* batch = EftpsBatchAcquire(q->slot, q->definition);
  if (batch == nullptr) return nullptr;
  EftpsNode* node = pool.free_list.next;
  if (node == &pool.free_list) {
    // The batch was acquired before the pool was known to be empty, so it goes back here.
    EftpsBatchRelease(batch);
    return nullptr;
  }
  EftpsParticle* p = node->self;
  unlink(node);
  memset(p, 0, sizeof *p);
  // The clear above wiped the self pointer that list walks and later spawns read.
  p->node.self = p;
  const uint32_t list = static_cast<uint32_t>(q->list) & (kParticleLists - 1);
  // Linked before its parent, a child is not reached by the forward pass that is updating the
  // parent. Without a parent it goes to the tail of its list.
  link_before(&p->node, q->parent != nullptr ? &q->parent->node : &pool.lists[list]);
  if (++GameEftCounts.particles > GameEftCounts.particles_max) GameEftCounts.particles_max = GameEftCounts.particles;
  p->batch = batch;
  from_emitter(p, q->emitter, q->parent);
  from_request(p, q);
  p->list = static_cast<int32_t>(list);
  const EftpsEmitter* e = q->emitter;
  // The attach function runs last of the setup, when the emitter, state and motion are filled in.
  if (e != nullptr && e->parfuncs != nullptr && e->parfuncs->attach != nullptr) e->parfuncs->attach(p);
  if (q->first_update != 0) EftpsUpdateParticle(p);
  return p;
}

EftpsParticle* EftpsSpawnFromDefinition(EftpsParticle* parent, int32_t list, uint32_t slot, uint32_t definition,
                                        int32_t first_update) {
  const EftpsDef* def = EftDataSlotDef(slot, definition);
  if (def == nullptr) return nullptr;
  const EftpsTexGroup* group = EftDataSlotGroup(slot, def->group);
  EftpsSpawnRequest q = {};
  q.parent = parent;
  q.list = list;
  q.slot = slot;
  q.definition = definition;
  q.flags = def->flags;
  q.group = def->group;
  q.program = def->program;
  q.life = def->particle_life;
  q.velocity = {def->direction[0], def->direction[1], def->direction[2]};
  q.size = def->size;
  q.gravity = def->gravity;
  q.drag = def->drag;
  q.flagged = group != nullptr && group->flagged != 0 ? 1 : 0;
  q.first_update = first_update;
  return EftpsSpawnParticle(&q);
}

void EftpsParticleFree(EftpsParticle* p) {
  free_record(p);
  detach_functions(p);
}

EftpsNode* EftpsParticleRelease(EftpsParticle* p) {
  // The next node is read first because free_record links this one into the free list.
  EftpsNode* next = p->node.next;
  detach_functions(p);
  free_record(p);
  return next;
}

void EftpsFreeAllParticles(void) {
  for (EftpsNode& head : pool.lists) {
    while (head.next != &head) EftpsParticleFree(head.next->self);
  }
}

int32_t EftpsParticleAttachFrame(EftpsParticle* p, EftpsFrame* frame) {
  // A particle holds one frame at a time. Refusing a second keeps one hold for the one
  // EftpsFrameLetGo in EftpsParticleDetachFrame.
  if (p == nullptr || frame == nullptr || p->frame != nullptr) return -1;
  p->frame = frame;
  return EftpsFrameHold(frame);
}

int32_t EftpsParticleDetachFrame(EftpsParticle* p) {
  EftpsFrame* frame = p->frame;
  if (frame == nullptr) return -1;
  p->frame = nullptr;
  return EftpsFrameLetGo(frame);
}

}  // extern "C"
