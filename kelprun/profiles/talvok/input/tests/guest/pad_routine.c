/* A game loop of frames: the host's input poll, from frame 10 on the fighter input routine
   (pinned at its address, so the call leaves the caller's unit), a peek of one sample whose
   time stamp and buttons go into the result buffer, and the wait for the next frame. */
#include "guest_test.h"

typedef struct {
  unsigned time;
  unsigned buttons;
  unsigned sticks;
  unsigned zero;
} Sample;

int sceCtrlPeekBufferPositive(Sample* buffer, int count);
int sceDisplayWaitVblankStartCB(void);
void host_frame(void);

#define FRAMES 64
#define BATTLE_FRAME 10

static volatile unsigned routine_calls;

__attribute__((section(".pad_routine"), noinline, noipa)) void pad_routine(void) { routine_calls++; }

void test_main(void) {
  static Sample sample;
  for (int frame = 0; frame < FRAMES; ++frame) {
    host_frame();
    if (frame >= BATTLE_FRAME) pad_routine();
    sceCtrlPeekBufferPositive(&sample, 1);
    result_put(sample.time);
    result_put(sample.buttons);
    sceDisplayWaitVblankStartCB();
  }
  result_put(routine_calls);
}
