// Guest entry points of the fade and LFO tests: one fade list over one parameter block, and
// one unit's parameters and LFO phases, with the floats passed as bits.
#include <stdint.h>

#include "guest_test.h"
#include "sdk/string.h"
#include "sound/zqv/zqvport.h"

extern "C" {

ZqvSlotLink zqv_fade_list;
ZqvParamBlock zqv_fade_block;
ZqvUnitParams zqv_lfo_params;
float zqv_lfo_phases[kZqvLfoGroups];

static float from_bits(uint32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

void zqv_fade_reset(void) {
  zqvSlotListMake(&zqv_fade_list);
  memset(&zqv_fade_block, 0, sizeof zqv_fade_block);
}

void zqv_fade_start(int index, int value, int milliseconds, int relative) {
  zqvPortFadeStart(&zqv_fade_list, &zqv_fade_block, index, value, milliseconds, relative);
}

void zqv_fade_advance(uint32_t seconds_bits) { zqvPortFadeAdvance(&zqv_fade_list, from_bits(seconds_bits)); }

void zqv_fade_end_all(void) { zqvPortFadeEndAll(&zqv_fade_list); }

void zqv_lfo_reset(void) {
  zqvUnitParamsInit(&zqv_lfo_params);
  memset(zqv_lfo_phases, 0, sizeof zqv_lfo_phases);
}

void zqv_lfo_advance(uint32_t seconds_bits) { zqvLfoAdvance(&zqv_lfo_params, zqv_lfo_phases, from_bits(seconds_bits)); }

void zqv_lfo_apply(void) { zqvLfoApply(&zqv_lfo_params, zqv_lfo_phases); }

void zqv_port_keep(void) {
  void* const entries[] = {
    reinterpret_cast<void*>(zqv_fade_reset), reinterpret_cast<void*>(zqv_fade_start),
    reinterpret_cast<void*>(zqv_fade_advance), reinterpret_cast<void*>(zqv_fade_end_all),
    reinterpret_cast<void*>(zqv_lfo_reset), reinterpret_cast<void*>(zqv_lfo_advance),
    reinterpret_cast<void*>(zqv_lfo_apply), reinterpret_cast<void*>(zqvPortGetFreeFadeCount),
    reinterpret_cast<void*>(zqvPortGetFadeCount), static_cast<void*>(&zqv_fade_block),
    static_cast<void*>(&zqv_lfo_params), static_cast<void*>(zqv_lfo_phases),
    static_cast<void*>(const_cast<int16_t*>(&ZqvLfoTables[0][0])), reinterpret_cast<void*>(zqvPitchToRatio),
  };
  for (void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
