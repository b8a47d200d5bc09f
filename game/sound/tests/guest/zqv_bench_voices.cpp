/*
 * Puts the zqv library's memory on MainHeap, then sets up 32 SAS voices and the voice table that
 * voice commands work on.
 */
#include "zqv_bench_voices.h"

#include "core/base/heap.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvpsp_state.h"
#include "sound/zqv/zqvsys.h"
#include "sound/zqv/zqvvo.h"

namespace {

void* allocate(uint32_t size) { return HeapAllocAligned(&MainHeap, size); }
void release(void* block) { HeapFree(&MainHeap, block); }

}  // namespace

bool zqv_bench_start(uint8_t* heap, uint32_t size) {
  HeapInit(&MainHeap, heap, size);
  // The heap has to be initialised first, since both hooks work on MainHeap.
  zqvSetMemAllocFunc(allocate);
  zqvSetMemFreeFunc(release);
  zqvSetDebugFlag(0);
  ZqvPsp.generation = 1;
  ZqvPsp.sas_use = 1;
  // A zero from either call returns false before the voice table is fetched or filled.
  if (zqvPspSasInit(32, 256) == 0 || zqvVoTableInit(32) == 0) return false;
  zqvVoSetKindRange(kZqvBackEndSas, 0, 32);
  ZqvPsp.voices = zqvVoGetTable();
  ZqvPsp.voice_count = 32;
  // Voices map one to one onto channels: voice 5 gets channel 5.
  for (int i = 0; i < 32; ++i) {
    ZqvPsp.voices[i].kind = kZqvBackEndSas;
    ZqvPsp.voices[i].channel = i;
  }
  return true;
}
