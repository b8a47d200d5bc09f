// The sound-effect player's pending id list: ids that scene code queues by number, kept once
// each; a full list drops the id.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kSndPendingIds = 8, kSndQueueKindId = 1, kSndQueueIdSlots = 143 };

struct SndPendingId {
  int32_t id;  // 0 or negative: the entry is free
  uint32_t word;
};
static_assert(sizeof(SndPendingId) == 8);

extern SndPendingId SndPendingIds[kSndPendingIds];

// Kind 1 adds a sound id (0 and up, id / 256 below 143) unless it is listed; other kinds and
// ids store nothing. Always 0.
int32_t SndQueueId(int32_t kind, int32_t id);
void SndPendingIdsClear(void);

SDK_EXTERN_C_END
