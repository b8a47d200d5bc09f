// Draw batches: a set's definitions merged by texture group and render state, so that one
// draw serves all particles of equal key. One heap block per batch, on one list sorted by
// draw order; each bound slot's batch table points a definition at its batch.
#pragma once

#include <stdint.h>

#include "files/entry_list.h"
#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum EftBatchFlagBits : uint32_t {
  kBatchDepthModes = 0x3,
  kBatchFromDefinition = 0x4,  // set by definition flag bit 24
  kBatchPassShift = 7,
  kBatchSubKindShift = 10,
  kBatchOrderShift = 13
};

enum { kBatchDefaultCapacity = 200, kBatchDefaultFlags = 0x100 };

// One pair per definition index; a negative capacity ends the array.
struct EftBatchSpec {
  int32_t capacity;
  uint32_t flags;
};

struct EftpsBatch {
  // The key by which definitions merge.
  uint32_t key_flags;
  int32_t slot;
  int32_t group;
  int32_t blend;     // 0 alpha, 1 additive, 2 subtractive, 3 none
  int32_t pass;      // (flags >> 7) & 7
  int32_t order;     // (flags >> 13) & 0xff; only orders 0-7 are drawn
  int32_t sub_kind;  // (flags >> 10) & 7
  uint32_t hidden;   // bit 0: neither filled nor drawn
  ListLink link;
  const FighterObject* owner;
  int32_t owner_id;
  int32_t in_use;
  int32_t capacity;
  void* quads;  // the current pass's quad buffer
  int32_t filled;
  int32_t wanted;
  void* texture;
};
static_assert(sizeof(EftpsBatch) == 76);

enum { kBatchKeyWords = 7 };

void EftpsBatchesInit(void);
ListLink* EftpsBatchList(void);
// A negative slot number means the slot of the set's header.
void EftpsBuildBatches(const struct EftDataSet* set, const FighterObject* owner,
                       const EftBatchSpec* specs, int32_t slot);
// The definition's batch, counting one more particle in it, when one more fits (a batch of
// capacity 200 holds at most 199); else null.
EftpsBatch* EftpsBatchAcquire(uint32_t slot, uint32_t def);
void EftpsBatchRelease(EftpsBatch* batch);
// The first batch of the list with this slot and texture group, or null.
EftpsBatch* EftpsBatchFirstOf(int32_t slot, int32_t group);
void EftpsFreeBatchesBySlot(int32_t slot);
void EftpsFreeBatchesByOwner(int32_t owner_id);
void EftpsFreeAllBatches(void);

SDK_EXTERN_C_END
