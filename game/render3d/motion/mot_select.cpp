// Choosing a motion: the banks searched in slot order, the first that has the number wins.
#include "render3d/motion/motion_player.h"

namespace {

const MotionHeader* motion_of(const MotionFile* bank, int32_t number) {
  if (number < bank->first || number >= bank->first + bank->count) return nullptr;
  return bank->table[number - bank->first];
}

// The motion of the bank made current, with its captured pose to blend from. A blend-in
// that ends after the start blends (INTER), a switch with a blend length included.
bool select(MotionPlayer* player, const MotionFile* bank, int32_t number, float blend) {
  player->motion = nullptr;
  const MotionHeader* motion = motion_of(bank, number);
  if (motion == nullptr) return false;
  player->motion = motion;
  player->number = number;
  player->blend_end = blend != 0.0f ? blend : motion->blend_in;
  if (player->blend_end > 0.0f) player->flags |= kMotInter;
  MotCapturePose(player);
  player->flags &= ~kMotEnd;
  MotApply(player);
  return true;
}

int32_t play_from(MotionPlayer* player, const MotionPlayer* banks, int32_t number, float blend) {
  player->time = 0.0f;
  player->blend_start = 0.0f;
  MotTakeResRev(&player->flags);
  for (int32_t slot = 0; slot < banks->bank_count; ++slot) {
    const MotionFile* bank = banks->banks[slot];
    if (bank != nullptr && select(player, bank, number, blend)) return slot;
  }
  return -1;
}

int32_t find_in(MotionPlayer* player, const MotionPlayer* banks, int32_t number) {
  for (int32_t slot = 0; slot < banks->bank_count; ++slot) {
    const MotionFile* bank = banks->banks[slot];
    if (bank == nullptr) continue;
    if (player != nullptr) player->motion = nullptr;
    if (motion_of(bank, number) != nullptr) return slot;
  }
  return -1;
}

}  // namespace

extern "C" {

int32_t MotTakeResRev(uint32_t* flags) {
  if ((*flags & kMotResRev) == 0) return 0;
  *flags = (*flags & ~kMotResRev) ^ kMotRev;
  return 1;
}

int32_t MotPlay(MotionPlayer* player, int32_t number, float blend) { return play_from(player, player, number, blend); }

int32_t MotPlayWith(MotionPlayer* player, const MotionPlayer* other, int32_t number, float blend) {
  return play_from(player, other, number, blend);
}

int32_t MotFindBank(MotionPlayer* player, int32_t number) { return find_in(player, player, number); }

int32_t MotFindBankWith(MotionPlayer* player, const MotionPlayer* other, int32_t number) {
  return find_in(player, other, number);
}

int32_t MotAnyBankHas(const MotionPlayer* player, int32_t number) {
  return find_in(nullptr, player, number) >= 0 ? 1 : 0;
}

}  // extern "C"
