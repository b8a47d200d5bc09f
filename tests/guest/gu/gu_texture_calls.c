/* The GU library's texture-level, colour-table and draw-array calls in one display list on
   the booted kernel (gu_texture_calls.h). A ninth level is asked for too: it must leave the
   registers of the other levels alone. */
#include "guest_test.h"
#include "gu_texture_calls.h"
#include "sdk/gu.h"

/* Through-mode sprite corners: 16-bit texture coordinates and positions. */
typedef struct {
  uint16_t u, v;
  int16_t x, y, z;
} Corner;

enum {
  kCornerType = GE_VERTEX_TEXTURE_16 | GE_VERTEX_POSITION_16 | GE_VERTEX_THROUGH,
  kIndex16 = 2 << 11
};

static uint32_t list[0x800] __attribute__((aligned(16)));
static uint8_t texels[GU_TEXTURE_BUFFER_WIDTH / 2 * GU_TEXTURE_HEIGHT] __attribute__((aligned(16)));
static uint8_t small_texels[GU_TEXTURE_BUFFER_WIDTH / 2 * GU_TEXTURE_HEIGHT / 2] __attribute__((aligned(16)));
static uint16_t table[16] __attribute__((aligned(64)));
static uint8_t wide_table[128] __attribute__((aligned(64)));
/* Two decoy corners first: only the index array picks the right ones. */
static Corner indexed[4];
static const uint16_t indices[2] = {2, 3};
static Corner straight[2];

static void make_scene(void) {
  for (uint32_t y = 0; y < GU_TEXTURE_HEIGHT; ++y) {
    for (uint32_t x = 0; x < GU_TEXTURE_WIDTH; ++x) {
      uint8_t* at = &texels[y * GU_TEXTURE_BUFFER_WIDTH / 2 + x / 2];
      *at = (uint8_t)(*at | gu_texture_index(x, y) << (4 * (x & 1)));
    }
  }
  for (uint32_t i = 0; i < 16; ++i) table[i] = gu_texture_colour(i);
  for (uint32_t i = 0; i < sizeof wide_table; ++i) wide_table[i] = gu_texture_wide_byte(i);
  const int16_t w = GU_TEXTURE_WIDTH, h = GU_TEXTURE_HEIGHT, second = GU_TEXTURE_SECOND_X;
  const Corner decoy0 = {0, 0, 100, 100, 0}, decoy1 = {4, 4, 140, 120, 0};
  const Corner from = {0, 0, 0, 0, 0}, to = {(uint16_t)w, (uint16_t)h, w, h, 0};
  indexed[0] = decoy0;
  indexed[1] = decoy1;
  indexed[2] = from;
  indexed[3] = to;
  const Corner right_from = {0, 0, second, 0, 0}, right_to = {(uint16_t)w, (uint16_t)h, (int16_t)(second + w), h, 0};
  straight[0] = right_from;
  straight[1] = right_to;
}

void test_main(void) {
  make_scene();
  gu_init();
  gu_start(list, sizeof list);
  gu_draw_buffer(GU_PSM_5551, 0, 512);
  gu_scissor(0, 0, GU_SCREEN_WIDTH, GU_SCREEN_HEIGHT);
  static const int kOff[] = {GU_DITHER, GU_BLEND, GU_DEPTH_TEST, GU_ALPHA_TEST, GU_CULL_FACE};
  for (unsigned i = 0; i < sizeof kOff / sizeof kOff[0]; ++i) gu_disable(kOff[i]);
  gu_clear_color(0);
  gu_clear(GU_CLEAR_COLOR);

  /* Four blocks of an 8888 table, then one block of the 5551 table over its start. */
  gu_clut_mode(GU_PSM_8888, 0, 0xFF, 0);
  gu_clut_load(4, wide_table);
  gu_clut_mode(GU_PSM_5551, 0, 0x0F, 0);
  gu_clut_load(1, table);

  gu_enable(GU_TEXTURE_2D);
  gu_tex_func(GU_TFX_REPLACE, GU_TCC_RGBA);
  gu_tex_filter(GU_NEAREST, GU_NEAREST);
  gu_tex_mode(4, 1, 0);
  gu_tex_level(0, texels, GU_TEXTURE_WIDTH, GU_TEXTURE_HEIGHT, GU_TEXTURE_BUFFER_WIDTH);
  gu_tex_level(1, small_texels, GU_TEXTURE_WIDTH / 2, GU_TEXTURE_HEIGHT / 2, GU_TEXTURE_BUFFER_WIDTH);
  gu_tex_level(8, small_texels, 1, 1, 8);
  gu_tex_level(-1, small_texels, 1, 1, 8);
  gu_tex_flush();

  gu_draw_array(GE_PRIM_RECTANGLES, kCornerType | kIndex16, 2, indices, indexed);
  gu_draw_array(GE_PRIM_RECTANGLES, kCornerType, 2, 0, straight);
  const size_t bytes = gu_finish();
  gu_sync();

  const void* const reported[] = {texels, small_texels, wide_table, table, straight, indexed, indices};
  for (unsigned i = 0; i < sizeof reported / sizeof reported[0]; ++i) result_put(ge_address(reported[i]));
  result_put((unsigned)bytes);
}
