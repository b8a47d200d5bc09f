/* The SAS mixer on the booted kernel, as a game uses it: one voice over VAG data that the host
   placed at kVag, mixed grain by grain and played through a channel; then two threads whose
   mixes queue on the one sound engine. Calls are logged (id, result, time after it). */
#include "audio_calls.h"
#include "guest_test.h"
#include "sdk/thread.h"

#define kVag ((const void*)0x09000000)
enum { kVagSize = 16 * 40, kGrain = 256, kGrains = 4 };

static char core[256] __attribute__((aligned(64)));
static short grains[2][2 * kGrain];
static short scratch[2][2 * kGrain];

static int second_mixer(SceSize args, void* argp) {
  (void)args;
  (void)argp;
  result_put(30);
  result_put(sceKernelGetSystemTimeLow());
  LOG_CALL(31, __sceSasCore(core, scratch[1]));
  return 0;
}

void test_main(void) {
  LOG_CALL(1, __sceSasInit(core, kGrain, 32, 0, 44100));
  LOG_CALL(2, __sceSasSetVoice(core, 0, kVag, kVagSize, 0));
  LOG_CALL(3, __sceSasSetPitch(core, 0, 4096));
  LOG_CALL(4, __sceSasSetSimpleADSR(core, 0, 0x00FF, 0x1FC0));
  LOG_CALL(5, __sceSasSetKeyOn(core, 0));
  const int channel = sceAudioChReserve(-1, kGrain, 0);
  LOG_CALL(6, channel);
  for (int g = 0; g < kGrains; ++g) {
    LOG_CALL(7, __sceSasCore(core, grains[g & 1]));
    LOG_CALL(8, sceAudioOutputBlocking(channel, 0x8000, grains[g & 1]));
  }
  LOG_CALL(9, __sceSasGetEnvelopeHeight(core, 0));
  LOG_CALL(10, __sceSasSetKeyOff(core, 0));
  sceKernelDelayThread(20000);

  const SceUID worker = sceKernelCreateThread("second mixer", second_mixer, 0x30, 0x4000, 0, 0);
  sceKernelStartThread(worker, 0, 0);
  result_put(20);
  result_put(sceKernelGetSystemTimeLow());
  LOG_CALL(21, __sceSasCore(core, scratch[0]));
  sceKernelWaitThreadEnd(worker, 0);
}
