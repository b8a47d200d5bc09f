#include "fighters/fighter_input.h"

#include "core/spine/game_records.h"
#include "core/base/pin.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

GAME_PIN(CHR_INPUT_LOG) ChrInputLog GameInputLog;

extern "C" {

void ChrInputLogClear(int with_log) {
  if (with_log != 0) {
    memset(&GameInputLog, 0, sizeof GameInputLog);
  } else {
    GameInputLog.state = 0;
  }
}

void ChrInputPresetLoad(int slot, int preset) {
  if (slot < 0 || slot >= kControlSlots || preset < 0 ||
      static_cast<uint32_t>(preset) >= kControlPresetCount) {
    sdk_fatal_message("control preset %d or slot %d outside the tables", preset, slot);
  }
  memcpy(GameOptions.control_layouts[slot], kControlPresets[preset], sizeof kControlPresets[0]);
}

}  // extern "C"
