/* Textures of the GE scene programs: the texture and CLUT registers of a level-0 texture, and
   the swizzled layout of texture bytes. */
#ifndef GE_SCENE_TEXTURE_H
#define GE_SCENE_TEXTURE_H

#include <stdint.h>

#include "sdk/ge.h"
#include "sdk/ge_list.h"

static inline unsigned ge_scene_log2(unsigned n) {
  unsigned l = 0;
  while ((1u << l) < n) ++l;
  return l;
}

static inline void ge_scene_texture(GeListWriter* w, const void* address, unsigned format, unsigned width,
                                    unsigned height, unsigned buffer_width, int swizzled) {
  const uint32_t a = ge_address(address);
  ge_list_command(w, GE_CMD_TEXTURE_ADDRESS0, a & 0xFFFFF0);
  ge_list_command(w, GE_CMD_TEXTURE_WIDTH0, (a >> 8 & 0x0F0000) | buffer_width);
  ge_list_command(w, GE_CMD_TEXTURE_SIZE0, ge_scene_log2(width) | ge_scene_log2(height) << 8);
  ge_list_command(w, GE_CMD_TEXTURE_FORMAT, format);
  ge_list_command(w, GE_CMD_TEXTURE_MODE, swizzled ? 1 : 0);
  ge_list_command(w, GE_CMD_TEXTURE_FLUSH, 0);
}

/* A CLUT of `bytes` bytes loaded from `table` (entry format 0 to 3, the whole index mask). */
static inline void ge_scene_clut(GeListWriter* w, const void* table, unsigned format, unsigned bytes) {
  const uint32_t a = ge_address(table);
  ge_list_command(w, GE_CMD_CLUT_ADDRESS, a & 0xFFFFF0);
  ge_list_command(w, GE_CMD_CLUT_ADDRESS_UPPER, a >> 8 & 0x0F0000);
  ge_list_command(w, GE_CMD_CLUT_FORMAT, format | 0xFF << 8);
  ge_list_command(w, GE_CMD_CLUT_LOAD, bytes / 32);
}

/* Rows of `row_bytes` bytes into the swizzled layout: 16-byte by 8-row blocks, block rows left
   to right. */
static inline void ge_scene_swizzle(uint8_t* out, const uint8_t* linear, unsigned row_bytes, unsigned rows) {
  const unsigned columns = row_bytes / 16;
  for (unsigned y = 0; y < rows; ++y) {
    for (unsigned column = 0; column < columns; ++column) {
      for (unsigned i = 0; i < 16; ++i) {
        out[((y / 8 * columns + column) * 8 + y % 8) * 16 + i] = linear[y * row_bytes + column * 16 + i];
      }
    }
  }
}

#endif
