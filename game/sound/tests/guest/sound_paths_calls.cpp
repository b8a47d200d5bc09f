// Guest entry points of the slot path tests: a slot's path for an id and variant into a
// buffer the test reads.
#include <stdint.h>

#include "gamedata/gd_tables.h"
#include "guest_test.h"
#include "sound/sound_paths.h"

extern "C" {

char snd_path_out[256];

int snd_path(int32_t id, int slot, int variant) { return SndBuildSlotPath(snd_path_out, sizeof snd_path_out, id, slot, variant); }

void sound_paths_keep(void) {
  void* const entries[] = {
    reinterpret_cast<void*>(snd_path), static_cast<void*>(snd_path_out),
    reinterpret_cast<void*>(SndSysVoicePackPath), static_cast<void*>(CharCodeTable),
  };
  for (void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
