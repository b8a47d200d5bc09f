/* The title menu and the versus select as local play meets them: "PML" written into the
   mailbox and waited for, versus mode, the fighter creation of four fighters (pinned at its
   address), and frames that peek five samples and copy them with the memory copy (pinned at
   its address) into pad 1's buffer, reading the buffers of pads 2-4 and the pad records. Each
   frame begins with the frame end of the program's host (local_play_frame.h). */
#include "guest_test.h"
#include "local_play_frame.h"

typedef struct {
  unsigned time;
  unsigned buttons;
  unsigned sticks;
  unsigned zero;
} Sample;

int sceCtrlPeekBufferPositive(Sample* buffer, int count);
int sceDisplayWaitVblankStartCB(void);

extern char TALVOK_GUEST_TITLE_MAILBOX[];
extern char TALVOK_GUEST_BATTLE_MODE_WORD[];
extern char TALVOK_GUEST_PAD_SAMPLES[];
extern char TALVOK_GUEST_PAD_AREA[];

#define WORD(symbol) (*(volatile unsigned*)(symbol))
#define PRESENCE(pad) (*(volatile short*)(TALVOK_GUEST_PAD_AREA + 104 * (pad) + 2))
#define LOCAL_BATTLE 0x004C4D50u /* "PML" */

static unsigned setup[4][110]; /* the fighters' 440-byte setup records */
static volatile unsigned created_flags[4];

__attribute__((section(".sdk_memcpy"), noinline, noipa)) void* sdk_memcpy(void* to, const void* from, unsigned n) {
  char* d = to;
  const char* s = from;
  while (n--) *d++ = *s++;
  return to;
}

/* Reads the CPU flag (+340) the host left in the record. */
__attribute__((section(".create_fighter"), noinline, noipa)) void create_fighter(int n, unsigned* record) {
  created_flags[n] = record[85];
}

static void frame(void) {
  Sample* peek = (Sample*)TALVOK_GUEST_PAD_SAMPLES;
  local_play_frame_end();
  sceCtrlPeekBufferPositive(peek, 5);
  sdk_memcpy(TALVOK_GUEST_PAD_SAMPLES + 80, peek, 80);
  sceDisplayWaitVblankStartCB();
}

void test_main(void) {
  for (int pad = 1; pad <= 3; ++pad) PRESENCE(pad) = -1;
  WORD(TALVOK_GUEST_TITLE_MAILBOX) = LOCAL_BATTLE;
  unsigned waited = 0;
  while (WORD(TALVOK_GUEST_TITLE_MAILBOX) == LOCAL_BATTLE && waited < 10) {
    frame();
    ++waited;
  }
  result_put(WORD(TALVOK_GUEST_TITLE_MAILBOX));
  result_put(waited);
  WORD(TALVOK_GUEST_BATTLE_MODE_WORD) = 6;
  for (int n = 0; n < 4; ++n) {
    setup[n][85] = 1;
    create_fighter(n, setup[n]);
  }
  for (int n = 0; n < 4; ++n) result_put(created_flags[n]);
  for (int f = 0; f < 3; ++f) {
    frame();
    const Sample* peek = (const Sample*)TALVOK_GUEST_PAD_SAMPLES;
    for (int pad = 1; pad <= 3; ++pad) {
      const Sample* buffer = (const Sample*)(TALVOK_GUEST_PAD_SAMPLES + 80 + 80 * pad);
      result_put(buffer[4].buttons);
      result_put(buffer[0].time == peek[0].time && buffer[4].time == peek[4].time);
    }
    for (int pad = 1; pad <= 3; ++pad) result_put((unsigned)(int)PRESENCE(pad));
  }
  WORD(TALVOK_GUEST_BATTLE_MODE_WORD) = 2;
  frame();
  frame();
  for (int pad = 1; pad <= 3; ++pad) result_put((unsigned)(int)PRESENCE(pad));
}
