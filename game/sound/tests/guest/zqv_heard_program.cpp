// The zqv library on the booted kernel, heard at the host's sound sink: it starts with the
// test's configuration text and plays the test's script, one library tick per step. After
// each tick it waits until the output thread has mixed the tick's commit and notes the
// commit's generation, so the test knows the output block that carried each step.
#include <stdint.h>

#include "core/base/heap.h"
#include "guest_test.h"
#include "sdk/format.h"
#include "sdk/system_memory.h"
#include "sdk/thread.h"
#include "sound/codec_modules.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvpsp_ao.h"
#include "sound/zqv/zqvpsp_state.h"
#include "sound/zqv/zqvsys.h"

extern "C" {

// The test's input: the configuration text, the VAG data's address and size, the script
// (tick, step, up to five arguments; 7 words a step) and the number of ticks; the samples
// the audio-out writes take their bytes from; whether the log is also printed (a run in
// TalvokNative, whose result buffer nobody reads).
char zqv_heard_text[256];
uint32_t zqv_heard_vag;
int32_t zqv_heard_vag_size;
int32_t zqv_heard_script[7 * 64];
int32_t zqv_heard_steps;
int32_t zqv_heard_ticks;
int32_t zqv_heard_report;
uint8_t zqv_heard_samples[0x8000];
// The ATRAC3 file the ATRAC3 steps play from memory, and the path of the same file on the
// test's disc, which the file steps play through the file requests.
uint8_t zqv_heard_at3[0x4000] __attribute__((aligned(64)));
int32_t zqv_heard_at3_size;
char zqv_heard_at3_path[64];

}  // extern "C"

namespace {

alignas(64) uint8_t heap_area[0x100000];

enum Step : int32_t {
  kKeyOn = 0,      // channels, channel index
  kLevels = 1,     // level A, level B, pan, dry, wet
  kRelease = 2,
  kQuickStop = 3,
  kPause = 4,      // flag
  kPitch = 5,      // pitch
  kOutputMode = 6, // mode
  kAoOpen = 7,     // channels
  kAoWrite = 8,    // first byte, bytes (of the test's samples)
  kAoTerm = 9,
  kNestedLock = 10,
  kAt3Play = 11,   // bitrate, loop start, loop count, start sample, pitch
  kAt3PlayFile = 12, // as kAt3Play
};

void* allocate(uint32_t size) { return HeapAllocAligned(&MainHeap, size); }
void release(void* block) { HeapFree(&MainHeap, block); }

ZqvWaveSource source;
ZqvVoiceRequest request;
ZqvVoiceLevels levels;
int32_t voice = -1;
ZqvWaveSource at3_source;
ZqvVoiceRequest at3_request;
int32_t at3_voice = -1;

// An ATRAC3 voice from memory or from the file at full level in the middle (both sides
// 2896/4096).
void play_at3(const int32_t* step) {
  const bool file = step[1] == kAt3PlayFile;
  const void* base = file ? static_cast<const void*>(zqv_heard_at3_path) : zqv_heard_at3;
  at3_source = {file ? kZqvSourceFile : kZqvSourceMemory, 0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base))};
  at3_request = {};
  at3_request.format = kZqvFormatAt3;
  at3_request.channels = 2;
  at3_request.rate = step[2];
  at3_request.at3_size = zqv_heard_at3_size;
  at3_request.loop_start = step[3];
  at3_request.loop_count = step[4];
  at3_request.start = step[5];
  at3_request.source = &at3_source;
  at3_request.stream_buffer = -1;
  at3_voice = zqvPspVoiceAlloc(&at3_request, 0);
  zqvPspVoiceCommand(at3_voice, kZqvCmdKeyOn, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&at3_request)), 0);
  levels = {0, 4096, 4096, 0, 4096, 4096, 0, 0, 0, 1};
  zqvPspVoiceCommand(at3_voice, kZqvCmdLevels, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&levels)), 0);
  zqvPspVoiceCommand(at3_voice, kZqvCmdPitch, static_cast<uint32_t>(step[6]), 0);
}
int32_t ao_slot = -1;

void note(unsigned tick, unsigned generation) {
  result_put(tick);
  result_put(generation);
  if (zqv_heard_report == 0) return;
  char line[64];
  snprintf(line, sizeof line, "zqv-heard tick %u commit %u\n", tick, generation);
  sceKernelPrintf(line);
}

void perform(const int32_t* step) {
  switch (step[1]) {
    case kKeyOn:
      request.channels = step[2];
      request.channel_index = step[3];
      if (voice < 0) voice = zqvPspVoiceAlloc(&request, step[3]);
      zqvPspVoiceCommand(voice, kZqvCmdKeyOn, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&request)), 0);
      break;
    case kLevels:
      levels = {0, step[2], step[3], step[4], 4096, step[5], step[6], request.channel_index, 0, request.channels};
      zqvPspVoiceCommand(voice, kZqvCmdLevels, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&levels)), 0);
      break;
    case kRelease:
      zqvPspVoiceCommand(voice, kZqvCmdRelease, 0, 0);
      break;
    case kQuickStop:
      zqvPspVoiceCommand(voice, kZqvCmdQuickStop, 0, 0);
      break;
    case kPause:
      zqvPspVoiceCommand(voice, kZqvCmdPause, static_cast<uint32_t>(step[2]), 0);
      break;
    case kPitch:
      zqvPspVoiceCommand(voice, kZqvCmdPitch, static_cast<uint32_t>(step[2]), 0);
      break;
    case kOutputMode:
      zqvSetOutputMode(step[2]);
      break;
    case kAoOpen:
      ao_slot = zqvAoOpen(-1, step[2], nullptr, 0x10000);
      break;
    case kAoWrite:
      result_put(static_cast<unsigned>(zqvAoWrite(ao_slot, zqv_heard_samples + step[2], step[3], 1)));
      break;
    case kAoTerm:
      zqvAoWriteTerm(ao_slot);
      break;
    case kAt3Play:
    case kAt3PlayFile:
      play_at3(step);
      break;
    case kNestedLock:
      zqvPspLock();
      zqvPspLock();
      zqvPspUnlock();
      zqvPspUnlock();
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" void test_main(void) {
  HeapInit(&MainHeap, heap_area, sizeof heap_area);
  SndLoadCodecModules();
  zqvSetMemAllocFunc(allocate);
  zqvSetMemFreeFunc(release);
  if (zqvSysInit(zqv_heard_text) == 0) {
    result_put(0xDEAD);
    return;
  }
  source = {kZqvSourceMemory, 0, zqv_heard_vag};
  request = {};
  request.format = kZqvFormatAdpcm;
  request.adpcm_size = zqv_heard_vag_size;
  request.source = &source;
  request.stream_buffer = -1;
  int next = 0;
  for (int32_t tick = 0; tick < zqv_heard_ticks; ++tick) {
    // Voice commands run under the library lock; the other calls take it themselves.
    for (; next < zqv_heard_steps && zqv_heard_script[7 * next] == tick; ++next) {
      const int32_t* step = &zqv_heard_script[7 * next];
      const bool voice_step = step[1] <= kPitch || step[1] >= kAt3Play;
      if (voice_step) zqvPspLock();
      perform(step);
      if (voice_step) zqvPspUnlock();
    }
    zqvSysUpdate(0.0058f);
    // A tick a block, and no tick before the block that carries the last one's changes.
    sceKernelDelayThread(5805);
    while (ZqvPsp.mixed_generation < ZqvPsp.commit_generation) sceKernelDelayThread(500);
    note(static_cast<unsigned>(tick), ZqvPsp.commit_generation);
  }
  // The sound layer's stop of every sound, which the library's end waits for.
  if (at3_voice >= 0) zqvPspVoiceCommand(at3_voice, kZqvCmdQuickStop, 0, 0);
  zqvSysTerm();
  result_put(0xE0D);
  if (zqv_heard_report != 0) sceKernelPrintf("zqv-heard end\n");
}
