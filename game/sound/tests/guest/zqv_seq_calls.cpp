// Guest entry points of the sequence tests: the first unit of a sequence sound and its port,
// tick length (as float bits) and wait.
#include <stdint.h>

#include "guest_test.h"
#include "sdk/string.h"
#include "sound/zqv/zqvseq_state.h"
#include "sound/zqv/zqvsnd_state.h"

extern "C" {

// The first unit of the sound's sequence slot, null when it has none.
ZqvSeqUnit* zqv_seq_unit(int sound) {
  if (sound < 0 || sound >= ZqvSnd.slot_count) return nullptr;
  const int slot = ZqvSnd.slots[sound].handle;
  if (slot < 0 || slot >= ZqvSeq.slot_count) return nullptr;
  ZqvSlotLink* units = &ZqvSeq.slots[slot].units;
  return units->next != units && units->next != nullptr ? reinterpret_cast<ZqvSeqUnit*>(units->next) : nullptr;
}

// Fields of that unit: 0 port, 1 tick length bits, 2 wait, 3 ended; -1 without a unit.
int32_t zqv_seq_unit_field(int sound, int which) {
  const ZqvSeqUnit* u = zqv_seq_unit(sound);
  if (u == nullptr) return -1;
  uint32_t bits;
  memcpy(&bits, &u->tick_length, sizeof bits);
  const int32_t fields[4] = {u->port, static_cast<int32_t>(bits), u->wait, u->ended};
  return which >= 0 && which < 4 ? fields[which] : -1;
}

void zqv_seq_keep(void) {
  void* const entries[] = {
    reinterpret_cast<void*>(zqv_seq_unit), reinterpret_cast<void*>(zqv_seq_unit_field),
    reinterpret_cast<void*>(zqvSeqCommand), reinterpret_cast<void*>(zqvSeqGetFreeSlotCount),
    reinterpret_cast<void*>(zqvSeqGetFreeUnitCount), reinterpret_cast<void*>(zqvSeqGetState),
    reinterpret_cast<void*>(zqvSndSetSyncMaster),
  };
  for (void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
