/*
 * Keeps sound ids in a fixed array, scanning all of it before storing, so a duplicate behind a
 * free entry is still found; clearing zeroes every entry, which frees it.
 */
#include "sound/snd_pending_ids.h"

#include "sdk/string.h"

SndPendingId SndPendingIds[kSndPendingIds];

extern "C" {

int32_t SndQueueId(int32_t kind, int32_t id) {
  if (kind != kSndQueueKindId || id < 0 || id / 256 >= kSndQueueIdSlots) return 0;
  SndPendingId* free_entry = nullptr;
  for (SndPendingId& entry : SndPendingIds) {
    if (entry.id > 0 && entry.id == id) return 0;
    if (entry.id <= 0 && free_entry == nullptr) free_entry = &entry;
  }
  if (free_entry != nullptr) *free_entry = {id, 0};
  return 0;
}

void SndPendingIdsClear(void) { memset(SndPendingIds, 0, sizeof SndPendingIds); }

}  // extern "C"
