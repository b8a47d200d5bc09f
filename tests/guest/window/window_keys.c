/* Shows the format-0 picture frame after frame until the host stops the run, for the tests of
   the window's keys. */
#include "guest_test.h"
#include "window_formats.h"

int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);

void test_main(void) {
  const uint32_t address = window_format_address(0);
  for (int y = 0; y < WINDOW_HEIGHT; ++y) {
    for (int x = 0; x < WINDOW_WIDTH; ++x) ((volatile uint16_t*)address)[y * WINDOW_STRIDE + x] = window_pixel16(x, y);
  }
  result_put(WINDOW_FORMATS);
  for (;;) sceDisplaySetFrameBuf((void*)address, WINDOW_STRIDE, 0, 1);
}
