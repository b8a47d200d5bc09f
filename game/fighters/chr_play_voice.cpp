/*
 * Shifts sound ids of two slots by player before SndPlay: 0x2005 for player 1 plays as 0x3005, and
 * other ids pass unchanged.
 */
#include "fighters/chr_play_voice.h"

#include "sound/sound_manager.h"

namespace {

constexpr int32_t kSlotShift = 4096;
constexpr int32_t kEffectSlot = 2, kVoiceSlot = 6;

bool moves_to_player(int32_t id) {
  const int32_t slot = id >= 0 ? id / kSlotShift : -1;
  return slot == kEffectSlot || slot == kVoiceSlot;
}

}  // namespace

extern "C" int ChrPlayVoice(int32_t id, int32_t player) {
  return SndPlay(moves_to_player(id) ? id + player * kSlotShift : id);
}
