// Guest entry points of the sequence tests and fuzzer: the first unit of a sequence sound and
// its port, tick length (as float bits) and wait; an event list played from memory or from a
// stream buffer for a number of ticks.
#include <stdint.h>

#include "guest_test.h"
#include "sdk/string.h"
#include "sound/zqv/zqvbmg.h"
#include "sound/zqv/zqvport.h"
#include "sound/zqv/zqvseq_state.h"
#include "sound/zqv/zqvsnd_state.h"

extern "C" {

extern ZqvSndSlot zqv_port_owner;
void zqv_port_owner_reset(int id, int resource);

namespace {
alignas(16) uint8_t stream_area[0x10000];
}

// Plays the list (format 0 SESQ, 1 MIDI) from memory, or (stream 1) written whole into a
// stream buffer, for the ticks; every slot, unit, port and buffer is given back at the end.
void zqv_seq_play_list(const uint8_t* data, uint32_t length, int format, int division, int stream, int ticks) {
  zqv_port_owner_reset(1, -1);
  const int slot = zqvSeqAlloc(&zqv_port_owner);
  if (slot < 0) return;
  int buffer = -1;
  if (stream != 0) {
    buffer = zqvBmgCreate(stream_area, sizeof stream_area, nullptr);
    zqv_port_owner.stream_buffer = static_cast<int16_t>(buffer);
    zqvBmgWrite(buffer, data, static_cast<int32_t>(length < sizeof stream_area ? length : sizeof stream_area));
    zqvBmgWriteTerm(buffer);
    const int32_t command[4] = {1, 0, format, division};
    zqvSeqCommand(slot, command);
  } else {
    zqvSeqStartList(&ZqvSeq.slots[slot], 0, format, division, data, length);
  }
  for (int n = 0; n < ticks; ++n) {
    zqvSeqTick(1.0f / 60.0f);
    zqvPortTick(1.0f / 60.0f);
  }
  zqvSeqFree(slot);
  if (buffer >= 0) zqvBmgFree(buffer);
}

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
    reinterpret_cast<void*>(zqv_seq_play_list),
    reinterpret_cast<void*>(zqvSeqCommand), reinterpret_cast<void*>(zqvSeqGetFreeSlotCount),
    reinterpret_cast<void*>(zqvSeqGetFreeUnitCount), reinterpret_cast<void*>(zqvSeqGetState),
    reinterpret_cast<void*>(zqvSndSetSyncMaster),
  };
  for (void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
