/* Channels and output2 on the booted kernel: blocks on an idle system, a waiting output, a
   refused third one from a second thread, volumes and formats, output2's completions. Each
   call is logged (id, result, time after it); the host compares the sound sink's blocks. */
#include "audio_calls.h"
#include "guest_test.h"
#include "sdk/thread.h"

enum { kLong = 256, kShort = 64, kPair = 128, kOutput2 = 100 };

static short block_a[2 * kLong], block_b[2 * kLong];
static short mono[kShort], panned[2 * kShort], quiet[2 * kShort];
static short loud_a[2 * kPair], loud_b[2 * kPair];
static short stream_a[2 * kOutput2], stream_b[2 * kOutput2];
static int long_channel;

/* The host test rebuilds these ramps from the same starts and steps, so the numbers must change in
   both places. block_a runs 1, 4, 7 and so on to 1534. */
static void fill(short* samples, int count, int start, int step) {
  for (int i = 0; i < count; ++i) samples[i] = (short)(start + i * step);
}

/* Runs while test_main waits inside call 4. LOG_CALL writes its id only after the call returns, so
   record 3 lands whole, ahead of record 4. */
static int refused_output(SceSize args, void* argp) {
  (void)args;
  (void)argp;
  LOG_CALL(3, sceAudioOutputBlocking(long_channel, 0x8000, block_a));
  return 0;
}

void test_main(void) {
  fill(block_a, 2 * kLong, 1, 3);
  fill(block_b, 2 * kLong, -2000, 5);
  fill(mono, kShort, 100, 7);
  fill(panned, 2 * kShort, 3000, -11);
  fill(quiet, 2 * kShort, -500, 13);
  /* Twice 30000 is beyond 16 bits, so the mix has to clamp, whether the doubling comes from the
     volume or from two channels. */
  for (int i = 0; i < 2 * kPair; ++i) loud_a[i] = loud_b[i] = (i & 1) ? -30000 : 30000;
  fill(stream_a, 2 * kOutput2, 7, 2);
  fill(stream_b, 2 * kOutput2, -7, -2);

  long_channel = sceAudioChReserve(-1, kLong, 0);
  LOG_CALL(1, long_channel);
  LOG_CALL(2, sceAudioOutputBlocking(long_channel, 0x8000, block_a));
  const SceUID worker = sceKernelCreateThread("refused", refused_output, 0x30, 0x4000, 0, 0);
  sceKernelStartThread(worker, 0, 0);
  LOG_CALL(4, sceAudioOutputBlocking(long_channel, 0x8000, block_b));
  sceKernelWaitThreadEnd(worker, 0);
  /* Outlasts block_b, whose 256 frames take about 5.8 ms at 44100 Hz, so the next output starts on
     an idle system and is mixed inside its own call. The later delays do the same. */
  sceKernelDelayThread(20000);

  LOG_CALL(5, sceAudioChReserve(0, kShort, 0x10));
  LOG_CALL(6, sceAudioOutputBlocking(0, 0x8000, mono));
  sceKernelDelayThread(10000);
  LOG_CALL(7, sceAudioChReserve(1, kShort, 0));
  LOG_CALL(8, sceAudioOutputPannedBlocking(1, 0x8000, 0x2000, panned));
  sceKernelDelayThread(10000);
  LOG_CALL(9, sceAudioChReserve(2, kShort, 0));
  LOG_CALL(10, sceAudioOutputBlocking(2, 0x4000, quiet));
  sceKernelDelayThread(10000);
  /* Relies on call 10 having set this channel to 0x4000: the host expects the same halved samples
     again. */
  LOG_CALL(11, sceAudioOutputBlocking(2, -1, quiet));
  sceKernelDelayThread(10000);
  LOG_CALL(12, sceAudioChReserve(3, kPair, 0));
  LOG_CALL(13, sceAudioChReserve(4, kPair, 0));
  LOG_CALL(14, sceAudioOutputBlocking(3, 0xFFFF, loud_a));
  LOG_CALL(15, sceAudioOutputBlocking(4, 0xFFFF, loud_b));
  sceKernelDelayThread(10000);

  LOG_CALL(16, sceAudioOutput2Reserve(kOutput2));
  LOG_CALL(17, sceAudioOutput2OutputBlocking(0x8000, stream_a));
  sceKernelDelayThread(20000);
  /* Only an id and a time, two words instead of three; the host's log reader has to be told that
     18 is such an entry. */
  result_put(18);
  result_put(sceKernelGetSystemTimeLow());
  LOG_CALL(19, sceAudioOutput2OutputBlocking(0x8000, stream_b));
  LOG_CALL(20, sceAudioOutput2OutputBlocking(0x8000, stream_a));
  sceKernelDelayThread(20000);
}
