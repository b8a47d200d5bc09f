/*
 * Holds the record and its image, and hands out setup entries by number.
 */
#include "network/save_record.h"

#include "core/base/pin.h"

GAME_PIN(SAVE_RECORD) SaveRecord GameSave;
GAME_PIN(SAVE_IMAGE) SaveImage GameSaveImage;

extern "C" SaveSetupEntry* SaveGetEntry56(int32_t n) {
  return n >= 0 && n < kSaveSetupCount ? &GameSave.setups[n] : nullptr;
}
