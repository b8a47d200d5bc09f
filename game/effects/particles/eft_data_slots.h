// The 128 data slots through which emitters and particles find a bound set's definitions,
// texture groups and reference table, and the use count of its batches.
#pragma once

#include <stdint.h>

#include "effects/particles/eft_data_set.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct EftpsBatch;

enum { kEftDataSlots = 128 };

struct EftDataSlot {
  int32_t uses;  // 0: free
  EftpsBatch** batches;  // one per definition index (a heap block)
  uint32_t batch_table_size;
  uint32_t def_count;    // n, or f+n
  uint32_t group_count;  // c
  EftpsDef** defs;       // addressed by definition index
  EftpsTexGroup** groups;
  uint32_t* extra;       // the extra table + 4, or null
  uint32_t* ref;
};
static_assert(sizeof(EftDataSlot) == 36);

struct EftDataSlots {
  EftDataSlot slots[kEftDataSlots];
  // The first definition index of each slot's table: indexes below it have no entry.
  uint32_t first[kEftDataSlots];
  // The end of each slot's "ptl" section, which no particle program reads past, and the
  // entries of its "ref" table.
  const uint8_t* ptl_end[kEftDataSlots];
  uint32_t ref_count[kEftDataSlots];
};

extern EftDataSlots GameEftSlots;

void EftDataSlotFill(uint32_t slot, const EftDataSet* set);
int32_t EftDataBind(const EftDataSet* set);
int32_t EftDataRelocateCheck(EftDataSet* set);
int32_t EftDataLoad(EftDataSet* set);
void EftDataLoadAt(EftDataSet* set, uint32_t slot);
EftDataSlot* EftDataSlotGet(uint32_t slot);
int EftDataSlotInUse(uint32_t slot);
int EftDataSlotAcquire(uint32_t slot, uint32_t table_size);
int EftDataSlotRelease(const EftpsBatch* batch);
// The definition of an index, or null (none in the table, or past it, or below its first).
EftpsDef* EftDataSlotDef(uint32_t slot, uint32_t index);
// A definition's texture group, or null for an index not below the slot's group count.
EftpsTexGroup* EftDataSlotGroup(uint32_t slot, uint32_t group);
// The definition index of reference n: entry n of the "ref" table when the set has one
// (an entry past the table: none, 0xFFFFFFFF), else n.
uint32_t EftDataSlotRef(uint32_t slot, uint32_t n);
// Every slot cleared, without freeing.
void EftDataSlotsClear(void);

SDK_EXTERN_C_END
