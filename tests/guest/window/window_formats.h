/* The pictures the window test program shows: one 480 x 272 picture at stride 512 for each of
   the four framebuffer formats, each in its own stretch of video memory. Neighbouring pixels
   differ; the top-left one is never black (the test finds the picture on the screen by it). */
#ifndef WINDOW_FORMATS_H
#define WINDOW_FORMATS_H

#include <stdint.h>

#define WINDOW_FORMATS 4
#define WINDOW_WIDTH 480
#define WINDOW_HEIGHT 272
#define WINDOW_STRIDE 512
#define WINDOW_VRAM 0x04000000u

static inline uint32_t window_format_address(int format) {
  return WINDOW_VRAM + (uint32_t)format * WINDOW_STRIDE * WINDOW_HEIGHT * 2u;
}

/* A 16-bit pixel of formats 0 (5650), 1 (5551) and 2 (4444). */
static inline uint16_t window_pixel16(int x, int y) {
  return (uint16_t)(((uint32_t)x * 31u) ^ ((uint32_t)y * 1021u) ^ 0x7BEFu);
}

/* A pixel of format 3 (8888): red in the low byte. */
static inline uint32_t window_pixel32(int x, int y) {
  return 0xFF000000u | ((((uint32_t)x * 0x010203u) ^ ((uint32_t)y * 0x030507u) ^ 0x405060u) & 0xFFFFFFu);
}

#endif
