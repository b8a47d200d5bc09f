// The record lists that scripts build beside the chain owners: one 24-byte item per 52-byte
// record of a script's array, holding the record's address and its float at +36. Nothing
// else reads them.
#pragma once
#include <stdint.h>

#include "core/base/node_pool.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kChainRecordBytes = 52, kChainRecordItemBytes = 24 };

struct ChainRecordItem {
  const uint8_t* record;
  uint32_t words_4[3];
  float value;  // the record's float at +36
  uint32_t word_20;
};
static_assert(sizeof(ChainRecordItem) == kChainRecordItemBytes);

extern Node* ChainRecordLists[2];

// Items for the first `count` records that lie inside the array's `bytes`.
void ChainRecordListBuild(int32_t count, const uint8_t* records, uint32_t bytes);
void ChainRecordListFree(void);
void ChainRecordListClear(void);

SDK_EXTERN_C_END
