// The sound-effect banks as a battle's set-up finds them: the sound player's bookkeeping
// started and a pack's bank files in the resource cache.
#include <stdint.h>

#include "core/base/heap.h"
#include "files/res_cache.h"
#include "files/res_model.h"
#include "guest_test.h"
#include "sdk/sndp.h"
#include "sdk/string.h"
#include "sound/sound_player.h"

namespace {

constexpr uint32_t kHeaderBytes = 64;
constexpr uint32_t kEffectWords[3] = {0x46455050, 32, 0x10000};  // "PPEF", its block, its version

void make_file(const char* name, uint32_t type, uint32_t size, const void* head, uint32_t head_bytes) {
  ResEntry* e = res_new_entry(name, kResPassOn | type);
  e->data = HeapAlloc(&MainHeap, size);
  memset(e->data, 0x5A, size);
  memcpy(e->data, head, head_bytes);
  e->size = size;
}

}  // namespace

extern "C" {

// Sound on with an empty bank table, and `sets` bank file sets (a header, a body and an
// effect file each): a bank load takes one effect file, so as many loads can succeed.
void sound_banks_start(int32_t sets) {
  ResInit(4 * sets + 4);
  sceSndpStop();
  sceSndpStart(32, 256);
  memset(SndSeBanks, 0, sizeof SndSeBanks);
  GameSndPlayer.sound_on = 1;
  const uint32_t zero = 0;
  for (int32_t n = 0; n < sets; ++n) {
    make_file(".pbd", kResPbd, kHeaderBytes, &zero, sizeof zero);
    make_file(".phd", kResPhd, kHeaderBytes, &zero, sizeof zero);
    make_file(".pef", kResPef, kSndEffectBlockBytes, kEffectWords, sizeof kEffectWords);
  }
}

uint32_t sound_bank_flags(int32_t n) { return n >= 0 && n < kSndSeBanks ? SndSeBanks[n].flags : 0xFFFFFFFFu; }

void sound_bank_entries(void) {
  const void* const entries[] = {reinterpret_cast<const void*>(sound_banks_start),
                                 reinterpret_cast<const void*>(sound_bank_flags),
                                 reinterpret_cast<const void*>(SndUnloadSeBank)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
