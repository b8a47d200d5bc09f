/* The game's font start-up and glyph drawing against the host's font library, with an
   allocator that logs every request: the scenario word (set by the host before the run)
   picks the game's start-up, a failing allocator, a sleeping allocator shared by two
   threads, or a call from an interrupt handler. Result words are tagged records. */
#include "font_calls.h"
#include "guest_test.h"
#include "sdk/thread.h"

enum {
  TAG_ALLOC = 0xA1000000u,  /* size, address */
  TAG_FREE = 0xF1000000u,   /* address */
  TAG_CALL = 0xC0000000u,   /* | step: v0, error word, microseconds it took */
};

enum { SCENARIO_INIT, SCENARIO_ALLOC_FAILS, SCENARIO_SLEEPING_ALLOC, SCENARIO_INTERRUPT };

unsigned font_scenario;
unsigned char font_atlas[512 * 256] __attribute__((aligned(64)));

static unsigned char heap[1024 * 1024] __attribute__((aligned(64)));
static unsigned heap_used;
static unsigned char font_info[2][264];
static unsigned char char_info[4][60];
static unsigned char styles[20 * 168];

static void* bump_allocate(void* data, unsigned size) {
  (void)data;
  void* block = 0;
  if (font_scenario != SCENARIO_ALLOC_FAILS && heap_used + size <= sizeof heap) {
    block = heap + heap_used;
    heap_used = (heap_used + size + 63u) & ~63u;
  }
  if (font_scenario == SCENARIO_SLEEPING_ALLOC) sceKernelDelayThread(1000);
  result_put(TAG_ALLOC);
  result_put(size);
  result_put((unsigned)block);
  return block;
}

static void bump_release(void* data, void* block) {
  (void)data;
  result_put(TAG_FREE);
  result_put((unsigned)block);
  if (font_scenario == SCENARIO_SLEEPING_ALLOC) sceKernelDelayThread(1000);
}

static unsigned step_start;
static void begin(void) { step_start = sceKernelGetSystemTimeLow(); }
static void record(unsigned step, unsigned v0, int error) {
  result_put(TAG_CALL | step);
  result_put(v0);
  result_put((unsigned)error);
  result_put(sceKernelGetSystemTimeLow() - step_start);
}

unsigned font_library; /* read by the host after the run */
static unsigned fonts[2];

static void new_lib(void) {
  FontLibParams params = {0, 4, 0, bump_allocate, bump_release, 0, 0, 0, 0, 0, 0};
  int error = -1;
  begin();
  font_library = sceFontNewLib(&params, &error);
  record(1, font_library, error);
}

static void rasterise(unsigned step, unsigned font, unsigned code, int x, int y) {
  FontGlyphImage image = {2, x << 6, y << 6, 512, 256, 512, 0, font_atlas};
  begin();
  record(step, (unsigned)sceFontGetCharGlyphImage_Clip(font, code, &image, 0, 0, 512, 256), 0);
}

static void font_init(void) {
  int error = -1;
  new_lib();
  begin();
  const int count = sceFontGetNumFontList(font_library, &error);
  record(2, (unsigned)count, error);
  begin();
  record(3, (unsigned)sceFontGetFontList(font_library, styles, count), 0);
  for (int i = 0; i < 2; ++i) {
    error = -1;
    begin();
    fonts[i] = sceFontOpen(font_library, i, 0, &error);
    record(4 + i, fonts[i], error);
  }
  for (int i = 0; i < 2; ++i) {
    begin();
    record(6 + i, (unsigned)sceFontGetFontInfo(fonts[i], font_info[i]), 0);
  }
  for (int i = 0; i < 2; ++i) {
    begin();
    record(8 + i, (unsigned)sceFontGetCharInfo(fonts[i], 0x795D, char_info[i]), 0);
  }
  begin();
  record(10, (unsigned)sceFontSetAltCharacterCode(font_library, 0x22A0), 0);
}

static void font_term(void) {
  for (int i = 0; i < 2; ++i) {
    begin();
    record(20 + i, (unsigned)sceFontClose(fonts[i]), 0);
  }
  begin();
  record(22, (unsigned)sceFontDoneLib(font_library), 0);
  /* The font_library has no memory now: nothing is written for it. */
  begin();
  record(23, (unsigned)sceFontSetAltCharacterCode(font_library, 0x1234), 0);
}

static int worker(SceSize args, void* argp) {
  (void)args;
  (void)argp;
  record(31, (unsigned)sceFontGetCharInfo(fonts[0], 'B', char_info[3]), 0);
  return 0;
}

static void sleeping_allocator(void) {
  font_init();
  const SceUID thread = sceKernelCreateThread("font_worker", worker, 32, 0x4000, 0, 0);
  sceKernelStartThread(thread, 0, 0);
  begin();
  record(30, (unsigned)sceFontGetCharInfo(fonts[0], 'A', char_info[2]), 0);
  sceKernelWaitThreadEnd(thread, 0);
  font_term();
}

static void in_interrupt(void) {
  FontLibParams params = {0, 4, 0, bump_allocate, bump_release, 0, 0, 0, 0, 0, 0};
  int error = -1;
  sceFontNewLib(&params, &error);
}

void test_main(void) {
  switch (font_scenario) {
    case SCENARIO_INIT:
      font_init();
      rasterise(11, fonts[1], 'A', 0, 0);
      rasterise(12, fonts[1], 'H', 10, 3);
      rasterise(13, fonts[0], 0x795D, 257, 20);
      rasterise(14, fonts[0], 0x2000, 300, 40); /* not in the font: the alternate's glyph */
      font_term();
      break;
    case SCENARIO_ALLOC_FAILS:
      new_lib();
      break;
    case SCENARIO_SLEEPING_ALLOC:
      sleeping_allocator();
      break;
    case SCENARIO_INTERRUPT:
      font_test_raise_interrupt(in_interrupt);
      result_put(0xBAD);
      break;
  }
}
