/* Textures for the users' replacements, each drawn 1:1 with replace over a plain background:
   a 5551 sprite, an 8-bit CLUT texture, a swizzled 4-bit CLUT texture, an 8888 texture whose
   rows in memory are wider than the texture, a part of the framebuffer read back as a
   texture (which the mods never replace), and the 8-bit CLUT texture again on a transformed
   3D quad. One frame. */
#include "ge_scene_draw.h"
#include "ge_scene_texture.h"
#include "guest_test.h"
#include "sdk/ge.h"
#include "sdk/ge_list.h"
#include "texture_mods_scene.h"

int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);

/* The GE reads texture coordinates, colour and position in this order, so the fields must match
   the VERTEX_ bits they are drawn with: 24 bytes a vertex. */
typedef struct {
  float u, v;
  uint32_t colour;
  float x, y, z;
} Vertex;

typedef struct {
  uint32_t colour;
  float x, y, z;
} PlainVertex;

/* Float texture coordinates (3), 8888 colour (7 << 2) and float position (3 << 7). Bit 23 bypasses
   the transform, so positions are pixels and texture coordinates are texels; VERTEX_TRANSFORMED
   leaves it clear for the 3D quad. */
#define VERTEX_TEXTURED (3u | (7u << 2) | (3u << 7) | (1u << 23))
#define VERTEX_PLAIN ((7u << 2) | (3u << 7) | (1u << 23))
#define VERTEX_TRANSFORMED (3u | (7u << 2) | (3u << 7))

/* The GE reads the list, textures and palettes only when test_main queues the list, so they are
   static and must stay unchanged until it has finished. */
static uint32_t list[4096];
static GeListWriter w;

static uint16_t sprite[MODS_SIZE * MODS_SIZE] __attribute__((aligned(16)));
static uint8_t clut8_texture[MODS_SIZE * MODS_SIZE] __attribute__((aligned(16)));
static uint32_t clut8_table[256] __attribute__((aligned(64)));
static uint8_t clut4_texture[MODS_SIZE * MODS_SIZE / 2] __attribute__((aligned(16)));
static uint16_t clut4_table[16] __attribute__((aligned(64)));
static uint32_t wide_texture[MODS_WIDE_BUFFER * MODS_WIDE_HEIGHT] __attribute__((aligned(16)));

static void command(unsigned c, uint32_t argument) { ge_list_command(&w, c, argument); }

static void make_textures(void) {
  uint8_t linear[MODS_SIZE * MODS_SIZE / 2];
  for (unsigned y = 0; y < MODS_SIZE; ++y) {
    for (unsigned x = 0; x < MODS_SIZE; ++x) {
      sprite[y * MODS_SIZE + x] = mods_sprite_texel(x, y);
      clut8_texture[y * MODS_SIZE + x] = mods_clut8_index(x, y);
    }
    for (unsigned x = 0; x < MODS_SIZE; x += 2) {
      /* Two texels a byte, the left one in the low four bits. At (4, 2) both texels have index 1 +
         1 = 2, which puts 0x22 in byte 34. */
      linear[(y * MODS_SIZE + x) / 2] = (uint8_t)(mods_clut4_index(x, y) | mods_clut4_index(x + 1, y) << 4);
    }
  }
  /* A row is 16 bytes, exactly the width of a swizzle block, so the bytes keep their order though
     the texture is drawn as swizzled. */
  ge_scene_swizzle(clut4_texture, linear, MODS_SIZE / 2, MODS_SIZE);
  for (unsigned i = 0; i < 256; ++i) clut8_table[i] = mods_clut8_entry(i);
  for (unsigned i = 0; i < 16; ++i) clut4_table[i] = mods_clut4_entry(i);
  for (unsigned y = 0; y < MODS_WIDE_HEIGHT; ++y) {
    /* The 32 texels past the texture's width are filled too and repeat its columns, since x * 8
       wraps at 256. Green follows y, so reading rows of 32 texels would show each row twice. */
    for (unsigned x = 0; x < MODS_WIDE_BUFFER; ++x) wide_texture[y * MODS_WIDE_BUFFER + x] = mods_wide_texel(x, y);
  }
}

/* The buffer width is counted in texels and may exceed the width, as for the wide texture and the
   framebuffer. */
static void texture(const void* address, unsigned format, unsigned width, unsigned height, unsigned buffer_width,
                    int swizzled) {
  ge_scene_texture(&w, address, format, width, height, buffer_width, swizzled);
}

static void clut(const void* table, unsigned format, unsigned bytes) { ge_scene_clut(&w, table, format, bytes); }

/* The bound texture 1:1 at (x, 0), width x height texels, with replace. */
static void sprite_at(float x, float width, float height) {
  /* Two opposite corners make a rectangle. The white vertex colour doesn't show, as replace takes
     both colour and alpha from the texture. */
  const Vertex v[2] = {{0, 0, 0xFFFFFFFFu, x, 0, 0}, {width, height, 0xFFFFFFFFu, x + width, height, 0}};
  command(GE_CMD_TEXTURING_ON, 1);
  command(GE_CMD_TEXTURE_FUNCTION, 3 | 1 << 8);
  /* Clamps u and v, so sampling at an edge can't wrap round to the opposite side. */
  command(GE_CMD_TEXTURE_WRAP, 1 | 1 << 8);
  ge_scene_draw(&w, GE_PRIM_RECTANGLES, VERTEX_TEXTURED, v, 2, sizeof v);
}

static void plain_rect(float x0, float y0, float x1, float y1, uint32_t colour) {
  const PlainVertex v[2] = {{colour, x0, y0, 0}, {colour, x1, y1, 0}};
  /* Texturing stays off in the list after this, which is why sprite_at and quad_3d switch it on
     themselves. */
  command(GE_CMD_TEXTURING_ON, 0);
  ge_scene_draw(&w, GE_PRIM_RECTANGLES, VERTEX_PLAIN, v, 2, sizeof v);
}

/* A quad from (-1, -1) to (1, 1) at depth 0, seen through unit matrices and a viewport that
   lays it on the 32 x 32 pixels at (MODS_QUAD_X, 0); its corners take the texture's corners. */
static void quad_3d(void) {
  static const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  static const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  /* The viewport maps x -1 and 1 to 216 - 16 = 200 and 216 + 16 = 232. The y scale is negative
     because screen y runs down: y 1 lands on row 0 and y -1 on 32. */
  const float half = MODS_SIZE / 2;
  ge_list_matrix(&w, GE_CMD_WORLD_MATRIX_INDEX, identity, 12);
  ge_list_matrix(&w, GE_CMD_VIEW_MATRIX_INDEX, identity, 12);
  ge_list_matrix(&w, GE_CMD_PROJECTION_MATRIX_INDEX, projection, 16);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X, half);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X + 1, -half);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X + 2, -32000);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X, MODS_QUAD_X + half);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X + 1, half);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X + 2, 32000);
  /* Unit scale and zero offset leave the corners' 0 to 1 coordinates spanning the whole texture. */
  ge_list_float(&w, GE_CMD_TEXTURE_SCALE_U, 1);
  ge_list_float(&w, GE_CMD_TEXTURE_SCALE_U + 1, 1);
  ge_list_float(&w, GE_CMD_TEXTURE_OFFSET_U, 0);
  ge_list_float(&w, GE_CMD_TEXTURE_OFFSET_U + 1, 0);
  command(GE_CMD_SCREEN_OFFSET_X, 0);
  command(GE_CMD_SCREEN_OFFSET_Y, 0);
  /* With culling and the depth test off, neither the strip's winding nor old depth values can drop
     the quad. */
  command(GE_CMD_CULLING_ON, 0);
  command(GE_CMD_DEPTH_TEST_ON, 0);
  command(GE_CMD_TEXTURING_ON, 1);
  command(GE_CMD_TEXTURE_FUNCTION, 3 | 1 << 8);
  command(GE_CMD_TEXTURE_WRAP, 1 | 1 << 8);
  const Vertex v[4] = {{0, 0, 0xFFFFFFFFu, -1, 1, 0},
                       {1, 0, 0xFFFFFFFFu, 1, 1, 0},
                       {0, 1, 0xFFFFFFFFu, -1, -1, 0},
                       {1, 1, 0xFFFFFFFFu, 1, -1, 0}};
  ge_scene_draw(&w, GE_PRIM_TRIANGLE_STRIP, VERTEX_TRANSFORMED, v, 4, sizeof v);
}

void test_main(void) {
  make_textures();
  ge_list_begin(&w, list, sizeof list / sizeof list[0]);
  command(GE_CMD_FRAMEBUFFER_FORMAT, 1);
  /* A GE command carries 24 bits of argument, so the top byte is cut: 0x04000000 becomes 0, the
     start of video memory. */
  command(GE_CMD_FRAMEBUFFER_ADDRESS, MODS_FRAMEBUFFER & 0xFFFFFF);
  command(GE_CMD_FRAMEBUFFER_WIDTH, MODS_STRIDE);
  command(GE_CMD_DEPTH_BUFFER_WIDTH, 0);
  command(GE_CMD_SCISSOR_TOP_LEFT, 0);
  /* The corner is inclusive: 479 and 271 keep the full 480 x 272. */
  command(GE_CMD_SCISSOR_BOTTOM_RIGHT, 479 | 271 << 10);
  command(GE_CMD_SHADE_MODEL, 1);
  /* Clear mode with colour, alpha and depth writes on lets the rectangle fill the background; it
     must be off again before the textured draws. */
  command(GE_CMD_CLEAR_MODE, 1 | 0x700);
  plain_rect(0, 0, 480, 272, 0xFF402010u);
  command(GE_CMD_CLEAR_MODE, 0);
  texture(sprite, 1, MODS_SIZE, MODS_SIZE, MODS_SIZE, 0);
  sprite_at(MODS_SPRITE_X, MODS_SIZE, MODS_SIZE);
  clut(clut8_table, 3, sizeof clut8_table);
  texture(clut8_texture, 5, MODS_SIZE, MODS_SIZE, MODS_SIZE, 0);
  sprite_at(MODS_CLUT8_X, MODS_SIZE, MODS_SIZE);
  clut(clut4_table, 1, sizeof clut4_table);
  texture(clut4_texture, 4, MODS_SIZE, MODS_SIZE, MODS_SIZE, 1);
  sprite_at(MODS_CLUT4_X, MODS_SIZE, MODS_SIZE);
  texture(wide_texture, 3, MODS_WIDE_WIDTH, MODS_WIDE_HEIGHT, MODS_WIDE_BUFFER, 0);
  sprite_at(MODS_WIDE_X, MODS_WIDE_WIDTH, MODS_WIDE_HEIGHT);
  /* The sprite as drawn, read back from the framebuffer as a 32 x 32 texture. */
  texture((const void*)MODS_FRAMEBUFFER, 1, MODS_SIZE, MODS_SIZE, MODS_STRIDE, 0);
  /* Has to follow the sprite's draw, whose pixels it reads. It lands at x 160, clear of the 32
     columns being read. */
  sprite_at(MODS_FRAMEBUFFER_TEXTURE_X, MODS_SIZE, MODS_SIZE);
  /* The 4-bit texture's palette was loaded since the first 8-bit draw, so the 256 entries are
     loaded again for the quad. */
  clut(clut8_table, 3, sizeof clut8_table);
  texture(clut8_texture, 5, MODS_SIZE, MODS_SIZE, MODS_SIZE, 0);
  quad_3d();
  ge_list_finish_and_end(&w, 0);
  /* Reported before the list runs, so the test's results show whether the commands fitted in the
     4096 words. */
  result_put((unsigned)w.overflow);
  const int id = sceGeListEnQueue(list, 0, -1, 0);
  /* Waits for the drawing to finish before the framebuffer is shown. */
  sceGeListSync(id, GE_SYNC_WAIT);
  result_put((unsigned)sceDisplaySetFrameBuf((void*)MODS_FRAMEBUFFER, MODS_STRIDE, 1, 1));
}
