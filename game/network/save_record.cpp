#include "network/save_record.h"

#include "core/base/pin.h"

GAME_PIN(SAVE_RECORD) SaveRecord GameSave;
