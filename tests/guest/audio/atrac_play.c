/* ATRAC on the booted kernel as a game plays it: the module loaded, a whole file and then a
   streamed one decoded to the end and played through an audio channel. Every decode is logged
   (result, samples, finish, remaining frames, the output's first sample, the time after). */
#include "audio_calls.h"
#include "guest_test.h"
#include "sdk/utility.h"

enum { kWhole = 0, kStreamed = 1, kFrameSamples = 2048, kRing = 4096 };

static unsigned char whole[16384] __attribute__((aligned(64)));
static unsigned char ring[kRing] __attribute__((aligned(64)));
static short output[2][2 * kFrameSamples];

/* True when the stream has ended or failed. */
static int log_decode(int id, int channel, int n) {
  int samples = 0, finish = 0, remain = 0;
  short* out = output[n & 1];
  /* A short first frame leaves the block's tail as it was: silence there, not an old frame. */
  for (int i = 0; i < 2 * kFrameSamples; ++i) out[i] = 0;
  const int result = sceAtracDecodeData(id, out, &samples, &finish, &remain);
  result_put(result);
  result_put(samples);
  result_put(finish);
  result_put(remain);
  result_put((unsigned short)out[0]);
  result_put(sceKernelGetSystemTimeLow());
  if (result == 0 && samples > 0) sceAudioOutputBlocking(channel, 0x8000, out);
  return result != 0 || finish != 0;
}

static int play(int id, int channel, int stream) {
  int n = 0;
  for (;; ++n) {
    if (stream) {
      unsigned char* write = 0;
      unsigned writable = 0, offset = 0;
      sceAtracGetStreamDataInfo(id, &write, &writable, &offset);
      if (writable > 0) sceAtracAddStreamData(id, atrac_test_read(kStreamed, write, offset, writable));
    }
    if (log_decode(id, channel, n) || n > 40) break;
  }
  return n;
}

void test_main(void) {
  result_put(sceUtilityLoadModule(0x300));
  result_put(sceUtilityLoadModule(0x302));
  const int channel = sceAudioChReserve(-1, kFrameSamples, 0);
  const unsigned size = atrac_test_read(kWhole, whole, 0, sizeof whole);
  const int id = sceAtracSetDataAndGetID(whole, size);
  result_put(id);
  result_put(0xA0000000u | play(id, channel, 0));
  result_put(sceAtracReleaseAtracID(id));

  const int streamed = sceAtracGetAtracID(0x1000);
  const unsigned head = atrac_test_read(kStreamed, ring, 0, kRing);
  result_put(sceAtracSetData(streamed, ring, head));
  result_put(0xB0000000u | play(streamed, channel, 1));
  sceKernelDelayThread(100000);
}
