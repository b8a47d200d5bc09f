/* The controller calls as the game makes them: reads that return at once or wait for the
   next sample, peeks, the sampling settings and their error codes, bad buffers, a read of
   no samples, two threads reading at once and a change of the sampling cycle. Every result
   and sample goes into the result buffer in the order it happened. */
#include "guest_test.h"
#include "sdk/thread.h"

typedef struct {
  unsigned time;
  unsigned buttons;
  unsigned sticks; /* x, y, 128, 128 */
  unsigned zero;
} Sample;

int sceCtrlSetSamplingMode(int mode);
int sceCtrlSetSamplingCycle(int cycle);
int sceCtrlPeekBufferPositive(Sample* buffer, int count);
int sceCtrlReadBufferPositive(Sample* buffer, int count);
int sceKernelDelayThread(unsigned microseconds);

#define GUARD 0xA5A5A5A5u
#define OUTSIDE_RAM ((Sample*)0x09FFFFF8) /* only 8 bytes before the end of RAM */

static Sample buffer[64];
static Sample worker_buffer[64];
static unsigned worker_result;

static void put_sample(const Sample* s) {
  result_put(s->time);
  result_put(s->buttons);
  result_put(s->sticks);
  result_put(s->zero);
}

static void put_read(int count) {
  result_put((unsigned)sceCtrlReadBufferPositive(buffer, count));
  put_sample(&buffer[0]);
}

static int second_reader(SceSize args, void* argp) {
  (void)args;
  (void)argp;
  worker_result = (unsigned)sceCtrlReadBufferPositive(worker_buffer, 64);
  return 0;
}

void test_main(void) {
  /* At time 0 sample 1 is there at once; the next read waits for sample 2. */
  put_read(1);
  put_read(1);
  /* Peek(3) at sample 2: samples 1, 1, 2. */
  result_put((unsigned)sceCtrlPeekBufferPositive(buffer, 3));
  for (int i = 0; i < 3; ++i) put_sample(&buffer[i]);

  result_put((unsigned)sceCtrlSetSamplingMode(2));
  result_put((unsigned)sceCtrlSetSamplingMode(1));
  result_put((unsigned)sceCtrlSetSamplingMode(0));
  result_put((unsigned)sceCtrlSetSamplingCycle(5554));
  result_put((unsigned)sceCtrlSetSamplingCycle(20001));
  result_put((unsigned)sceCtrlSetSamplingCycle(5555));
  result_put((unsigned)sceCtrlSetSamplingCycle(20000));
  result_put((unsigned)sceCtrlSetSamplingCycle(0));
  result_put((unsigned)sceCtrlPeekBufferPositive(buffer, 65));
  result_put((unsigned)sceCtrlReadBufferPositive(buffer, 65));

  /* Buffers outside guest memory: nothing written; the read still waits for sample 3. */
  result_put((unsigned)sceCtrlPeekBufferPositive(OUTSIDE_RAM, 1));
  result_put((unsigned)sceCtrlPeekBufferPositive(0, 1));
  result_put((unsigned)sceCtrlReadBufferPositive(OUTSIDE_RAM, 1));

  /* A read of no samples, with samples unread: it waits and writes nothing. */
  sceKernelDelayThread(40000);
  buffer[0].time = buffer[0].buttons = GUARD;
  result_put((unsigned)sceCtrlReadBufferPositive(buffer, 0));
  result_put(buffer[0].time);
  result_put(buffer[0].buttons);

  /* A long pause: at most 63 samples are unread. */
  sceKernelDelayThread(2000000);
  result_put((unsigned)sceCtrlReadBufferPositive(buffer, 64));

  /* Two readers at once: the second finds the next sample reserved by the first and waits
     for it too. */
  const SceUID thread = sceKernelCreateThread("second reader", second_reader, 0x30, 0x4000, 0, 0);
  sceKernelStartThread(thread, 0, 0);
  put_read(1);
  sceKernelWaitThreadEnd(thread, 0);
  result_put(worker_result);
  put_sample(&worker_buffer[0]);

  /* A sampling cycle of 10 ms from now on: the clock goes on from the current sample. */
  result_put((unsigned)sceCtrlSetSamplingCycle(10000));
  result_put((unsigned)sceCtrlPeekBufferPositive(buffer, 1));
  put_sample(&buffer[0]);
  put_read(64);
  put_read(64);
}
