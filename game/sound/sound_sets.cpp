/*
 * Stores the system-voice choice in GameSound and loads nothing; a later SndReloadSysVoice applies
 * it.
 */
#include "sound/sound_sets.h"

#include "sound/sound_manager.h"

extern "C" {

int32_t SndSetGamePackSet(int32_t set) {
  // Read before the overwrite, so a caller can restore it.
  const int32_t previous = GameSound.sysvoice_set;
  GameSound.sysvoice_set = set;
  return previous;
}

void SndClearGamePackSet(void) { GameSound.sysvoice_set = kSndNoPackSet; }

const char* SndSetName(int32_t) { return nullptr; }

}
