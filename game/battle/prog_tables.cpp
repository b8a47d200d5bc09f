/*
 * Defines the storage of the shared threshold table, without any logic.
 */
#include "battle/prog_tables.h"

#include "core/base/pin.h"

GAME_PIN(PROGRESS_THRESHOLDS) int32_t ProgThresholds[kProgThresholds];
