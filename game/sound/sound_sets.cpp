#include "sound/sound_sets.h"

namespace {

int32_t selected_pack_set = kSndNoPackSet;

}  // namespace

extern "C" {

int32_t SndSetGamePackSet(int32_t set) {
  const int32_t previous = selected_pack_set;
  selected_pack_set = set;
  return previous;
}

const char* SndSetName(int32_t) { return nullptr; }

// The music streams are not played yet, so no stream has a flag to change.
void SndBgmSetPauseFlag(int32_t) {}
void SndBgmClearPauseFlag(int32_t) {}

}
