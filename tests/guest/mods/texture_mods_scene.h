/* The texture mods scene's textures and places, for the program and its test: each texel as
   the guest stores it, so that the test computes the content keys the replacements name. */
#ifndef TEXTURE_MODS_SCENE_H
#define TEXTURE_MODS_SCENE_H

#include <stdint.h>

#define MODS_FRAMEBUFFER 0x04000000u /* 480 x 272 5551, stride 512 */
#define MODS_STRIDE 512
#define MODS_WIDTH 240 /* the drawn part */
#define MODS_HEIGHT 48
#define MODS_SIZE 32
#define MODS_WIDE_WIDTH 32 /* the 8888 texture: 32 x 16 in rows of 64 texels */
#define MODS_WIDE_HEIGHT 16
#define MODS_WIDE_BUFFER 64

/* Where each texture is drawn 1:1 (left edges; all at the top). */
#define MODS_SPRITE_X 0
#define MODS_CLUT8_X 40
#define MODS_CLUT4_X 80
#define MODS_WIDE_X 120
#define MODS_FRAMEBUFFER_TEXTURE_X 160 /* a part of the framebuffer read back: never replaced */
#define MODS_QUAD_X 200 /* the 8-bit CLUT texture on a 3D quad facing the view, 1:1 */

static inline uint16_t mods_sprite_texel(unsigned x, unsigned y) {
  return (uint16_t)(0x8000u | ((x * 3 + y) & 31u) | ((y * 5) & 31u) << 5 | ((x + y * 2) & 31u) << 10);
}
static inline uint8_t mods_clut8_index(unsigned x, unsigned y) { return (uint8_t)((x * 8 + y) & 255u); }
static inline uint32_t mods_clut8_entry(unsigned i) {
  return 0xFF000000u | i | (255u - i) << 8 | ((i * 5) & 255u) << 16;
}
static inline unsigned mods_clut4_index(unsigned x, unsigned y) { return (x / 4 + y / 2) & 15u; }
static inline uint16_t mods_clut4_entry(unsigned i) {
  return (uint16_t)(0x8000u | i * 2 | (31u - i * 2) << 5 | (i & 3u) * 8 << 10);
}
static inline uint32_t mods_wide_texel(unsigned x, unsigned y) {
  return 0xFF000000u | 0x80u << 16 | (y * 16 & 255u) << 8 | (x * 8 & 255u);
}

#endif
