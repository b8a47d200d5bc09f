// Guest entry points of the fade and LFO tests: one fade list over one parameter block, and
// one unit's parameters and LFO phases, with the floats passed as bits.
#include <stdint.h>

#include "guest_test.h"
#include "sdk/string.h"
#include "sound/zqv/zqvport.h"
#include "sound/zqv/zqvsnd.h"
#include "sound/zqv/zqvvo.h"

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

// The sound a test's ports play for, and the event record passed to them.
ZqvSndSlot zqv_port_owner;
int32_t zqv_port_event[12];

void zqv_port_owner_reset(int id, int resource) {
  memset(&zqv_port_owner, 0, sizeof zqv_port_owner);
  zqv_port_owner.link.index = id;
  zqv_port_owner.link.state = 1;
  zqv_port_owner.resource = static_cast<int16_t>(resource);
  zqv_port_owner.stream_buffer = -1;
  for (int16_t& bank : zqv_port_owner.banks) bank = static_cast<int16_t>(resource);
  memset(zqv_port_owner.channel_volumes, 128, sizeof zqv_port_owner.channel_volumes);
}

// A parameter of the owner's applied block, as the sound layer's tick leaves it.
void zqv_port_owner_param(int n, int value) { zqvParamSet(&zqv_port_owner.params[kZqvSndApplied], n, value); }

// The sound layer's tick clears the applied block's changed bits after each tick.
void zqv_port_owner_settled(void) { zqv_port_owner.params[kZqvSndApplied].words[0] = 0; }

int zqv_port_new(int kind) { return zqvPortNew(kind, &zqv_port_owner); }

void zqv_port_command(int id) { zqvPortCommand(id, zqv_port_event); }

void zqv_port_tick(uint32_t seconds_bits) { zqvPortTick(from_bits(seconds_bits)); }

// A voice's record in the voice table, null outside it.
ZqvVoice* zqv_port_voice(int voice) {
  return voice >= 0 && voice < zqvVoGetCount() ? &zqvVoGetTable()[voice] : nullptr;
}

// Plays the resource's first wave and a note of its first region set on a port and ticks it:
// the fuzzer's run over a fuzzed image. The port is deleted at the end.
void zqv_port_play_resource(int resource) {
  zqv_port_owner_reset(1, resource);
  const int port = zqv_port_new(0);
  const int32_t wave[9] = {kZqvEvWave, 0, resource, 0, 4096, 0, 0, 0, 0};
  const int32_t note[6] = {kZqvEvNote, 1, resource, 0, 60, 4096};
  zqvPortCommand(port, wave);
  zqvPortCommand(port, note);
  for (int n = 0; n < 4; ++n) zqvPortTick(1.0f / 60.0f);
  zqvPortDelete(port);
}

void zqv_port_keep(void) {
  void* const entries[] = {
    reinterpret_cast<void*>(zqv_fade_reset), reinterpret_cast<void*>(zqv_fade_start),
    reinterpret_cast<void*>(zqv_fade_advance), reinterpret_cast<void*>(zqv_fade_end_all),
    reinterpret_cast<void*>(zqv_lfo_reset), reinterpret_cast<void*>(zqv_lfo_advance),
    reinterpret_cast<void*>(zqv_lfo_apply), reinterpret_cast<void*>(zqvPortGetFreeFadeCount),
    reinterpret_cast<void*>(zqvPortGetFadeCount), static_cast<void*>(&zqv_fade_block),
    static_cast<void*>(&zqv_lfo_params), static_cast<void*>(zqv_lfo_phases),
    static_cast<void*>(const_cast<int16_t*>(&ZqvLfoTables[0][0])), reinterpret_cast<void*>(zqvPitchToRatio),
    reinterpret_cast<void*>(zqv_port_owner_reset), reinterpret_cast<void*>(zqv_port_new),
    reinterpret_cast<void*>(zqv_port_command), reinterpret_cast<void*>(zqv_port_tick),
    reinterpret_cast<void*>(zqv_port_voice), static_cast<void*>(&zqv_port_owner),
    static_cast<void*>(zqv_port_event), reinterpret_cast<void*>(zqvPortDelete),
    reinterpret_cast<void*>(zqvPortHasKey), reinterpret_cast<void*>(zqvPortGetState),
    reinterpret_cast<void*>(zqvPortGetFreeUnitCount), reinterpret_cast<void*>(zqvPortGetFreeSlotCount),
    reinterpret_cast<void*>(zqvPortSetStartPos), reinterpret_cast<void*>(zqv_port_play_resource),
    reinterpret_cast<void*>(zqv_port_owner_param), reinterpret_cast<void*>(zqv_port_owner_settled),
  };
  for (void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
