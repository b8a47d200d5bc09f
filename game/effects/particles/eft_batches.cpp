#include "effects/particles/eft_batches.h"

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "effects/particles/eft_data_slots.h"
#include "sdk/string.h"

namespace {

// The builder's working tables: at most 42 keys per set and 41 definitions per batch; a set
// that needs more gets the batches opened so far.
constexpr uint32_t kMaxKeys = 42;
constexpr uint32_t kMaxDefsPerBatch = 41;
constexpr uint32_t kBlendShift = 22;
constexpr uint32_t kDefBatchBit = 0x1000000;

ListLink batch_list;

struct BatchKey {
  uint32_t words[kBatchKeyWords];
};

struct OpenBatch {
  BatchKey key;
  int32_t capacity;
  uint32_t defs;
};

EftpsBatch* batch_of(ListLink* link) { return static_cast<EftpsBatch*>(link->owner); }

BatchKey key_of(const EftpsDef* def, uint32_t slot, uint32_t flags) {
  if ((def->flags & kDefBatchBit) != 0) flags |= kBatchFromDefinition;
  return {{flags, slot, def->group, (def->flags >> kBlendShift) & 3, (flags >> kBatchPassShift) & 7,
           (flags >> kBatchOrderShift) & 0xFF, (flags >> kBatchSubKindShift) & 7}};
}

bool same_key(const BatchKey& a, const BatchKey& b) { return memcmp(&a, &b, sizeof a) == 0; }

// The spec of each definition index; past a negative capacity, the default pair.
class SpecWalk {
 public:
  explicit SpecWalk(const EftBatchSpec* specs) : specs_(specs) {}
  EftBatchSpec next() {
    if (specs_ == nullptr || specs_->capacity < 0) {
      specs_ = nullptr;
      return {kBatchDefaultCapacity, kBatchDefaultFlags};
    }
    return *specs_++;
  }

 private:
  const EftBatchSpec* specs_;
};

int32_t find_key(const OpenBatch* open, uint32_t count, const BatchKey& key) {
  for (uint32_t i = 0; i < count; ++i) {
    if (same_key(open[i].key, key)) return static_cast<int32_t>(i);
  }
  return -1;
}

// Merges the definitions 0 .. count-1 into keys; returns the number of definitions taken
// (all, or up to the first that would overrun the working tables) and the keys opened.
uint32_t merge_keys(uint32_t slot, uint32_t count, const EftBatchSpec* specs, OpenBatch* open,
                    uint32_t* opened) {
  SpecWalk walk(specs);
  *opened = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const EftBatchSpec spec = walk.next();
    const EftpsDef* def = EftDataSlotDef(slot, i);
    if (def == nullptr) continue;
    const BatchKey key = key_of(def, slot, spec.flags);
    const int32_t at = find_key(open, *opened, key);
    if (at >= 0) {
      if (open[at].defs == kMaxDefsPerBatch) return i;
      open[at].capacity += spec.capacity;
      ++open[at].defs;
      continue;
    }
    if (*opened == kMaxKeys) return i;
    open[*opened] = {key, spec.capacity != 0 ? spec.capacity : 1, 1};
    ++*opened;
  }
  return count;
}

EftpsBatch* new_batch(const OpenBatch& open, const FighterObject* owner) {
  EftpsBatch* batch = static_cast<EftpsBatch*>(HeapAlloc(&MainHeap, sizeof(EftpsBatch)));
  if (batch == nullptr) return nullptr;
  memset(batch, 0, sizeof *batch);
  memcpy(batch, &open.key, sizeof open.key);
  batch->capacity = open.capacity;
  batch->owner = owner;
  batch->owner_id = ChrOwnerId(owner);
  const EftpsTexGroup* group = EftDataSlotGroup(static_cast<uint32_t>(batch->slot), static_cast<uint32_t>(batch->group));
  batch->texture = group != nullptr ? group->texture : nullptr;
  ListInsertAfter(batch, &batch->link, batch_list.prev);
  return batch;
}

// Selection by order: the first node of the smallest order among the rest moves in front of
// the node at each position, so equal orders keep their places.
void sort_by_order() {
  for (ListLink* at = batch_list.next; at != &batch_list; at = at->next) {
    ListLink* least = at;
    for (ListLink* l = at->next; l != &batch_list; l = l->next) {
      if (batch_of(l)->order < batch_of(least)->order) least = l;
    }
    if (least == at) continue;
    ListUnlink(least);
    ListInsertAfter(least->owner, least, at->prev);
    at = least;
  }
}

void free_batch(EftpsBatch* batch) {
  ListUnlink(&batch->link);
  HeapFree(&MainHeap, batch);
}

// The first matching batch releases its slot; only when that freed the slot do it and every
// later matching batch go.
template <typename Match>
void free_matching(Match match) {
  for (ListLink* l = batch_list.next; l != &batch_list; l = l->next) {
    if (!match(batch_of(l))) continue;
    if (EftDataSlotRelease(batch_of(l)) == 0) return;
    while (l != &batch_list) {
      ListLink* next = l->next;
      if (match(batch_of(l))) free_batch(batch_of(l));
      l = next;
    }
    return;
  }
}

}  // namespace

extern "C" {

void EftpsBatchesInit(void) {
  ListInitHead(&batch_list);
  EftDataSlotsClear();
}

ListLink* EftpsBatchList(void) { return &batch_list; }

void EftpsBuildBatches(const EftDataSet* set, const FighterObject* owner, const EftBatchSpec* specs,
                       int32_t slot) {
  if (slot < 0) slot = static_cast<const uint16_t*>(set->ptl)[1];
  const EftDataSlot* s = EftDataSlotGet(static_cast<uint32_t>(slot));
  if (s == nullptr) return;
  const uint32_t count = s->def_count;
  if (EftDataSlotAcquire(static_cast<uint32_t>(slot), count) != 0) return;
  OpenBatch open[kMaxKeys];
  uint32_t opened = 0;
  const uint32_t taken = merge_keys(static_cast<uint32_t>(slot), count, specs, open, &opened);
  EftpsBatch* made[kMaxKeys];
  uint32_t built = 0;
  while (built < opened && (made[built] = new_batch(open[built], owner)) != nullptr) ++built;
  // The definitions point at their batches (a second walk of the same keys).
  SpecWalk walk(specs);
  for (uint32_t i = 0; i < taken; ++i) {
    const EftBatchSpec spec = walk.next();
    const EftpsDef* def = EftDataSlotDef(static_cast<uint32_t>(slot), i);
    if (def == nullptr) continue;
    const int32_t at = find_key(open, built, key_of(def, static_cast<uint32_t>(slot), spec.flags));
    if (at >= 0) s->batches[i] = made[at];
  }
  sort_by_order();
}

EftpsBatch* EftpsBatchAcquire(uint32_t slot, uint32_t def) {
  const EftDataSlot* s = EftDataSlotGet(slot);
  if (s == nullptr || s->batches == nullptr || def >= s->batch_table_size) return nullptr;
  EftpsBatch* batch = s->batches[def];
  if (batch == nullptr || batch->in_use + 1 >= batch->capacity) return nullptr;
  ++batch->in_use;
  return batch;
}

void EftpsBatchRelease(EftpsBatch* batch) { --batch->in_use; }

EftpsBatch* EftpsBatchFirstOf(int32_t slot, int32_t group) {
  for (ListLink* l = batch_list.next; l != &batch_list; l = l->next) {
    if (batch_of(l)->slot == slot && batch_of(l)->group == group) return batch_of(l);
  }
  return nullptr;
}

void EftpsFreeBatchesBySlot(int32_t slot) {
  free_matching([slot](const EftpsBatch* b) { return b->slot == slot; });
}

void EftpsFreeBatchesByOwner(int32_t owner_id) {
  free_matching([owner_id](const EftpsBatch* b) { return b->owner_id == owner_id; });
}

void EftpsFreeAllBatches(void) {
  for (ListLink* l = batch_list.next; l != &batch_list;) {
    ListLink* next = l->next;
    EftDataSlotRelease(batch_of(l));
    HeapFree(&MainHeap, batch_of(l));
    l = next;
  }
  ListInitHead(&batch_list);
  for (uint32_t slot = 0; slot < kEftDataSlots; ++slot) {
    EftDataSlot* s = EftDataSlotGet(slot);
    if (s->batches != nullptr) HeapFree(&MainHeap, s->batches);
  }
  EftDataSlotsClear();
}

}  // extern "C"
