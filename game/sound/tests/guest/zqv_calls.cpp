// Guest entry points that the zqv library's tests, fuzzer and benchmark call one at a time:
// the library on the main heap through a host allocator that can fail its n-th call, a print
// function that keeps what it is given, and test callbacks that note their calls.
#include <stdint.h>

#include "core/base/heap.h"
#include "guest_test.h"
#include "sdk/string.h"
#include "sound/zqv/zqvbmg.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvpsp_ao.h"
#include "sound/zqv/zqvpsp_at3.h"
#include "sound/zqv/zqvpsp_state.h"
#include "sound/zqv/zqvsys.h"
#include "sound/zqv/zqvvo.h"

namespace {

alignas(64) uint8_t heap_area[0x200000];

}  // namespace

extern "C" {

// The allocator's calls so far and the call that fails (0 none).
uint32_t zqv_alloc_calls;
uint32_t zqv_alloc_fail_at;
// Every text the print function got, one after the other, and the number of calls.
char zqv_print_log[8192];
uint32_t zqv_print_length;
uint32_t zqv_print_calls;
// The last low-buffer and release callbacks: count, arguments and the fill seen.
int32_t zqv_low_calls, zqv_low_argument, zqv_low_value, zqv_low_fill, zqv_low_buffer;
int32_t zqv_release_calls, zqv_release_size;
void* zqv_release_base;
// Steal callbacks: their calls as (voice, user data, reassigned) triples.
int32_t zqv_steals[3 * 64];
uint32_t zqv_steal_calls;
// zqvRand's draws, for a host model of the random groups.
uint32_t zqv_rand_draws;

// An output block for the mix tests: 1024 stereo frames.
int16_t zqv_block[2 * 1024];

// zqvAoSetVolume1f with its floats as bits.
void zqv_ao_volume_bits(int id, uint32_t left, uint32_t right) {
  float l, r;
  memcpy(&l, &left, sizeof l);
  memcpy(&r, &right, sizeof r);
  zqvAoSetVolume1f(id, l, r);
}

// The play position's low word.
uint32_t zqv_ao_played(int id) { return static_cast<uint32_t>(zqvAoGetPlaySamples(id)); }

// The steps the tick passed to the sound layer's row, as float bits, and their count.
uint32_t zqv_tick_steps[8];
uint32_t zqv_tick_calls;
// Callbacks run: count and the last sound id and value; the sound ids that are live.
int32_t zqv_cb_calls, zqv_cb_sound, zqv_cb_value;
int32_t zqv_live_sound = -1;
// Calls of the channel-volume marking row.
int32_t zqv_mark_calls;

void* zqv_test_alloc(uint32_t size) {
  if (++zqv_alloc_calls == zqv_alloc_fail_at) return nullptr;
  return HeapAllocAligned(&MainHeap, size);
}

void zqv_test_free(void* block) { HeapFree(&MainHeap, block); }

void zqv_test_print(const char* text) {
  ++zqv_print_calls;
  for (; *text != 0 && zqv_print_length + 1 < sizeof zqv_print_log; ++text)
    zqv_print_log[zqv_print_length++] = *text;
  zqv_print_log[zqv_print_length] = 0;
}

void zqv_setup(void) {
  HeapInit(&MainHeap, heap_area, sizeof heap_area);
  zqvSetMemAllocFunc(zqv_test_alloc);
  zqvSetMemFreeFunc(zqv_test_free);
  zqvSetPrintFunc(zqv_test_print);
}

uint32_t zqv_heap_blocks(void) { return HeapUsedBlocks(&MainHeap); }

void zqv_clear_print(void) {
  zqv_print_length = 0;
  zqv_print_calls = 0;
  zqv_print_log[0] = 0;
}

void zqv_test_low(int32_t argument, int32_t value) {
  ++zqv_low_calls;
  zqv_low_argument = argument;
  zqv_low_value = value;
  zqv_low_fill = zqvBmgGetLeft(zqv_low_buffer);
}

void zqv_test_release(void* base, int32_t size) {
  ++zqv_release_calls;
  zqv_release_base = base;
  zqv_release_size = size;
}

void zqv_test_steal(int32_t voice, int32_t user_data, int32_t reassigned) {
  if (zqv_steal_calls < 64) {
    zqv_steals[3 * zqv_steal_calls] = voice;
    zqv_steals[3 * zqv_steal_calls + 1] = user_data;
    zqv_steals[3 * zqv_steal_calls + 2] = reassigned;
  }
  ++zqv_steal_calls;
}

// Releases a voice as the back end does: its in-use bit cleared.
void zqv_voice_release(int voice) {
  if (voice >= 0 && voice < zqvVoGetCount()) zqvVoGetTable()[voice].status &= ~kZqvVoiceInUse;
}

// Ages every voice in use by one tick, as the back end's status update does.
void zqv_voice_age(void) {
  for (int i = 0; i < zqvVoGetCount(); ++i)
    if ((zqvVoGetTable()[i].status & kZqvVoiceInUse) != 0) ++zqvVoGetTable()[i].age;
}

int zqv_rand(void) {
  ++zqv_rand_draws;
  return zqvRand();
}

void zqv_test_sound_tick(float seconds) {
  uint32_t bits;
  memcpy(&bits, &seconds, sizeof bits);
  if (zqv_tick_calls < 8) zqv_tick_steps[zqv_tick_calls] = bits;
  ++zqv_tick_calls;
}

int zqv_test_sound_live(int32_t sound) { return sound == zqv_live_sound ? 1 : 0; }

void zqv_test_callback(int32_t sound, int32_t value) {
  ++zqv_cb_calls;
  zqv_cb_sound = sound;
  zqv_cb_value = value;
}

// The tick with its step as float bits; the sound layer's row set to the recording one.
void zqv_tick_bits(uint32_t bits) {
  float seconds;
  memcpy(&seconds, &bits, sizeof seconds);
  void (*const sound_tick)(float) = ZqvLayers.sound_tick;
  ZqvLayers.sound_tick = zqv_test_sound_tick;
  zqvSysTick(seconds);
  ZqvLayers.sound_tick = sound_tick;
}

// A callback posted to queue 0 with the test's sound query in the table until the drain.
int (*zqv_sound_live_row)(int32_t);

void zqv_post(uint32_t cancel, int32_t sound, int32_t value) {
  if (ZqvLayers.sound_live != zqv_test_sound_live) zqv_sound_live_row = ZqvLayers.sound_live;
  ZqvLayers.sound_live = zqv_test_sound_live;
  zqvCbPost(0, cancel, zqv_test_callback, sound, value);
}

void zqv_test_mark(void) { ++zqv_mark_calls; }

// zqvSetOutputMode with the recording marking row in the table.
int zqv_set_output_mode(int mode) {
  void (*const mark)(void) = ZqvLayers.mark_channel_volumes;
  ZqvLayers.mark_channel_volumes = zqv_test_mark;
  const int previous = zqvSetOutputMode(mode);
  ZqvLayers.mark_channel_volumes = mark;
  return previous;
}

void zqv_drain(void) {
  zqvCbDrain(0);
  if (ZqvLayers.sound_live == zqv_test_sound_live) ZqvLayers.sound_live = zqv_sound_live_row;
}

// An error line through the reporter with one integer argument, the flags gating it as the
// layers' reports are gated.
void zqv_report(uint32_t level, const char* source, const char* format, int value) {
  if (level == 0) ZQV_ERROR(source, format, value);
  else ZQV_WARNING(source, format, value);
}

void zqv_report_at(const char* prefix, const char* source, int line, const char* format,
                   int value) {
  zqvError(prefix, source, line, format, value);
}

// The back end's handshake counters: 0 the generation, 1 the last mixed, 2 the last commit.
uint32_t zqv_psp_generation(int which) {
  return which == 0 ? ZqvPsp.generation : which == 1 ? ZqvPsp.mixed_generation : ZqvPsp.commit_generation;
}

// A SAS voice's record (its key and paused states, masks and values), null outside.
ZqvSasVoice* zqv_psp_sas_voice(int voice) {
  return voice >= 0 && voice < ZqvPsp.sas_count ? &ZqvPsp.sas_voices[voice] : nullptr;
}

// The settings the start clamps: 0 SAS voices, 1 the refill threshold, 2 the output mode.
int32_t zqv_psp_setting(int which) {
  return which == 0 ? ZqvPsp.sas_slots : which == 1 ? ZqvPsp.at3_read_threshold : ZqvPsp.out_mode;
}

// The first output's record, and a slot of the ATRAC3 table.
ZqvPcmOutput* zqv_psp_output(void) { return &ZqvPsp.outputs[0]; }
ZqvAt3Slot* zqv_at3_slot(int id) { return id >= 0 && id < ZqvPsp.at3_count ? &ZqvPsp.at3_table[id] : nullptr; }

// The voice envelope and volume queries with their floats as bits.
uint32_t zqv_float_bits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}
uint32_t zqv_voice_volume_bits(int voice, int index) { return zqv_float_bits(zqvPspGetVoiceVolume(voice, index)); }
uint32_t zqv_voice_pitch_bits(int voice) { return zqv_float_bits(zqvPspGetVoicePitch(voice)); }
uint32_t zqv_voice_envelope_bits(int voice) { return zqv_float_bits(zqvPspGetVoiceEnvelope(voice)); }

// The play flag byte the sound layer's row answers for every sound.
int32_t zqv_play_flags;
int zqv_test_play_flags(int32_t) { return zqv_play_flags; }
void zqv_use_play_flags(void) { ZqvLayers.sound_play_flags = zqv_test_play_flags; }

// The sampled-data voices' source and request blocks the tests fill.
ZqvWaveSource zqv_source;
ZqvVoiceRequest zqv_request;
ZqvVoiceLevels zqv_levels;

// Every entry point the tests call directly: the link keeps what the program's start reaches.
void zqv_res_keep(void);
void zqv_port_keep(void);
void zqv_snd_keep(void);
void zqv_seq_keep(void);
void sound_paths_keep(void);

void test_main(void) {
  zqv_res_keep();
  zqv_port_keep();
  zqv_snd_keep();
  zqv_seq_keep();
  sound_paths_keep();
  void* const entries[] = {
    reinterpret_cast<void*>(zqv_setup), reinterpret_cast<void*>(zqv_heap_blocks),
    reinterpret_cast<void*>(zqv_clear_print), reinterpret_cast<void*>(zqv_tick_bits),
    reinterpret_cast<void*>(zqv_post), reinterpret_cast<void*>(zqv_drain),
    reinterpret_cast<void*>(zqv_set_output_mode),
    reinterpret_cast<void*>(zqv_report), reinterpret_cast<void*>(zqv_report_at),
    reinterpret_cast<void*>(zqv_test_low), reinterpret_cast<void*>(zqv_test_release),
    reinterpret_cast<void*>(zqvSysInit), reinterpret_cast<void*>(zqvSysTerm),
    reinterpret_cast<void*>(zqvSetDebugFlag), reinterpret_cast<void*>(zqvSetOutputMode),
    reinterpret_cast<void*>(zqvGetOutputMode), reinterpret_cast<void*>(zqvGetSyncMode),
    reinterpret_cast<void*>(zqvMemAlloc), reinterpret_cast<void*>(zqvMemFree),
    reinterpret_cast<void*>(zqvConfGetInt), reinterpret_cast<void*>(zqvBmgCreate),
    reinterpret_cast<void*>(zqvBmgCreateSub), reinterpret_cast<void*>(zqvBmgLock),
    reinterpret_cast<void*>(zqvBmgFree), reinterpret_cast<void*>(zqvBmgAlignBuf),
    reinterpret_cast<void*>(zqvBmgGetBuf), reinterpret_cast<void*>(zqvBmgGetSize),
    reinterpret_cast<void*>(zqvBmgGetRefCount), reinterpret_cast<void*>(zqvBmgIncBuf),
    reinterpret_cast<void*>(zqvBmgDecBuf), reinterpret_cast<void*>(zqvBmgGetHead),
    reinterpret_cast<void*>(zqvBmgGetTail), reinterpret_cast<void*>(zqvBmgGetHeadOfs),
    reinterpret_cast<void*>(zqvBmgGetTailOfs), reinterpret_cast<void*>(zqvBmgGetFree),
    reinterpret_cast<void*>(zqvBmgGetLinearFree), reinterpret_cast<void*>(zqvBmgGetLeft),
    reinterpret_cast<void*>(zqvBmgGetLinearLeft), reinterpret_cast<void*>(zqvBmgGetLinearLeftAt),
    reinterpret_cast<void*>(zqvBmgWrite), reinterpret_cast<void*>(zqvBmgRead),
    reinterpret_cast<void*>(zqvBmgReadAt), reinterpret_cast<void*>(zqvBmgWriteTerm),
    reinterpret_cast<void*>(zqvBmgIsFinished), reinterpret_cast<void*>(zqvBmgIsWriteTerm),
    reinterpret_cast<void*>(zqvBmgIsWroteData), reinterpret_cast<void*>(zqvBmgSetLowBufCallback),
    reinterpret_cast<void*>(zqvBmgPollUsing), reinterpret_cast<void*>(zqvBmgIsUsing),
    reinterpret_cast<void*>(zqvBmgUsedIds), reinterpret_cast<void*>(zqvBmgFreeIds),
    reinterpret_cast<void*>(zqvPspLockInit), reinterpret_cast<void*>(zqvPspLockTerm),
    reinterpret_cast<void*>(zqvPspLock), reinterpret_cast<void*>(zqvPspUnlock),
    reinterpret_cast<void*>(zqvSetMemAllocFunc), reinterpret_cast<void*>(zqv_test_steal),
    reinterpret_cast<void*>(zqv_voice_release), reinterpret_cast<void*>(zqv_voice_age),
    reinterpret_cast<void*>(zqv_rand), reinterpret_cast<void*>(zqvVoTableInit),
    reinterpret_cast<void*>(zqvVoTableTerm), reinterpret_cast<void*>(zqvVoSetKindRange),
    reinterpret_cast<void*>(zqvVoGetKindFirst), reinterpret_cast<void*>(zqvVoGetKindLast),
    reinterpret_cast<void*>(zqvVoSetCategoryRange), reinterpret_cast<void*>(zqvVoGetCategoryFirst),
    reinterpret_cast<void*>(zqvVoGetCategoryLast), reinterpret_cast<void*>(zqvVoAlloc),
    reinterpret_cast<void*>(zqvVoSetStealCallback), reinterpret_cast<void*>(zqvVoGetStatus),
    reinterpret_cast<void*>(zqvVoGetTable), reinterpret_cast<void*>(zqvVoGetCount),
    reinterpret_cast<void*>(zqv_ao_volume_bits), reinterpret_cast<void*>(zqv_ao_played),
    reinterpret_cast<void*>(zqvAoInit), reinterpret_cast<void*>(zqvAoTerm),
    reinterpret_cast<void*>(zqvAoOpen), reinterpret_cast<void*>(zqvAoClose),
    reinterpret_cast<void*>(zqvAoCloseAll), reinterpret_cast<void*>(zqvAoWrite),
    reinterpret_cast<void*>(zqvAoWriteTerm), reinterpret_cast<void*>(zqvAoGetFreeSize),
    reinterpret_cast<void*>(zqvAoGetLeftSize), reinterpret_cast<void*>(zqvAoPause),
    reinterpret_cast<void*>(zqvAoIsPause), reinterpret_cast<void*>(zqvAoSetVolume),
    reinterpret_cast<void*>(zqvPspAoMix), static_cast<void*>(zqv_block),
    reinterpret_cast<void*>(zqv_psp_generation), reinterpret_cast<void*>(zqv_psp_sas_voice),
    reinterpret_cast<void*>(zqv_psp_setting), reinterpret_cast<void*>(zqv_psp_output),
    reinterpret_cast<void*>(zqv_at3_slot), reinterpret_cast<void*>(zqv_voice_volume_bits),
    reinterpret_cast<void*>(zqv_voice_pitch_bits), reinterpret_cast<void*>(zqv_voice_envelope_bits),
    reinterpret_cast<void*>(zqv_use_play_flags), static_cast<void*>(&zqv_play_flags),
    static_cast<void*>(&zqv_source), static_cast<void*>(&zqv_request), static_cast<void*>(&zqv_levels),
    reinterpret_cast<void*>(zqvPspInit), reinterpret_cast<void*>(zqvPspTerm),
    reinterpret_cast<void*>(zqvPspUpdate), reinterpret_cast<void*>(zqvPspVoiceAlloc),
    reinterpret_cast<void*>(zqvPspVoiceCommand), reinterpret_cast<void*>(zqvPspVoiceRelease),
    reinterpret_cast<void*>(zqvPspGetVoiceCount), reinterpret_cast<void*>(zqvSin),
    reinterpret_cast<void*>(zqvPspSasMix), reinterpret_cast<void*>(zqvPspSasCommit),
    reinterpret_cast<void*>(zqvPspPcmBlock), reinterpret_cast<void*>(zqvPspSetEffectType),
    reinterpret_cast<void*>(zqvPspSetEffectDepth), reinterpret_cast<void*>(zqvPspSetEffectParam),
    reinterpret_cast<void*>(zqvPspSuspendAll), reinterpret_cast<void*>(zqvPspGetThreadIds),
    reinterpret_cast<void*>(zqvAt3StartMemory), reinterpret_cast<void*>(zqvAt3StartFile),
    reinterpret_cast<void*>(zqvAt3Stop), reinterpret_cast<void*>(zqvAt3SetVolume),
    reinterpret_cast<void*>(zqvAt3SetPitch), reinterpret_cast<void*>(zqvAt3Pause),
    reinterpret_cast<void*>(zqvAt3GetStatus), reinterpret_cast<void*>(zqvAt3FindByOwner),
    reinterpret_cast<void*>(zqvPspAt3Mix), reinterpret_cast<void*>(zqvPspAt3Init),
    reinterpret_cast<void*>(zqvPspAt3Term), reinterpret_cast<void*>(zqvVoGetKind),
    reinterpret_cast<void*>(zqvVoGetChannel),
  };
  for (void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
