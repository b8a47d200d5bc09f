/* Shows a picture in each framebuffer format in turn, each frame ended by
   sceDisplaySetFrameBuf, for the host window's tests. */
#include "guest_test.h"
#include "window_formats.h"

int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);

void test_main(void) {
  for (int format = 0; format < WINDOW_FORMATS; ++format) {
    const uint32_t address = window_format_address(format);
    for (int y = 0; y < WINDOW_HEIGHT; ++y) {
      for (int x = 0; x < WINDOW_WIDTH; ++x) {
        if (format == 3) {
          ((volatile uint32_t*)address)[y * WINDOW_STRIDE + x] = window_pixel32(x, y);
        } else {
          ((volatile uint16_t*)address)[y * WINDOW_STRIDE + x] = window_pixel16(x, y);
        }
      }
    }
    result_put((unsigned)sceDisplaySetFrameBuf((void*)address, WINDOW_STRIDE, format, 1));
  }
}
