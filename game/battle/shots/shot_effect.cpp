#include "battle/shots/shot_effect.h"

#include "battle/battle_state.h"
#include "battle/chr_signals.h"
#include "core/base/sys_work.h"

namespace {

// Words of the system work block that an effect started for a shot reads.
enum RequestWord : uint32_t {
  kNotifySlotWord = 0x374 / 4,
  kFrameWord = 0x378 / 4,      // the main matrix, or the start point (type 1)
  kMatrixWord = 0x37C / 4,     // the main matrix (type 1)
  kStartWord = 0x380 / 4,      // the start matrix (types 1, 3)
  kLengthWord = 0x384 / 4,     // the beam length (types 1, 2)
  kModelSlotWord = 0x398 / 4,  // where the effect writes its model
  kShotWord = 0x39C / 4
};
constexpr uint32_t kNoOwnerId = 0x10;  // mode flags
constexpr uint32_t kShotEffectCode = 0x1000;
constexpr int32_t kTypes = 4;

uint32_t address_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

extern "C" {

int32_t ShotStartEffect(FighterObject* owner, ShotObject* shot, ShotTaskWork* w, int32_t type, int32_t number) {
  if (type < 0 || type >= kTypes) return 1;
  auto* words = reinterpret_cast<uint32_t*>(&GameSysWork);
  words[kNotifySlotWord] = address_of(&w->notify_slot);
  words[kFrameWord] = address_of(type == 1 ? static_cast<const void*>(&w->start_point) : w->main_matrix);
  if (type == 1) words[kMatrixWord] = address_of(w->main_matrix);
  if (type == 1 || type == 3) words[kStartWord] = address_of(w->start_matrix);
  if (type == 1 || type == 2) words[kLengthWord] = address_of(&w->length);
  words[kModelSlotWord] = address_of(&shot->effect_model);
  words[kShotWord] = address_of(shot);
  const int32_t id = (shot->mode_flags & kNoOwnerId) != 0 ? 0 : ChrOwnerId(owner);
  ChrSignalEvent(owner, static_cast<uint32_t>(id), static_cast<uint32_t>(number), kShotEffectCode, 1);
  return 1;
}

}  // extern "C"
