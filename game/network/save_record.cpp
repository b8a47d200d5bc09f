#include "network/save_record.h"

#include "core/base/pin.h"

GAME_PIN(SAVE_RECORD) SaveRecord GameSave;

extern "C" uint8_t* SaveGetEntry56(int32_t n) { return n >= 0 && n < kSaveSetups ? GameSave.teams[n] : nullptr; }
