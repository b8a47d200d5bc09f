/* Textured draws for the texture decoder, its cache and the render-scale surfaces: textures of
   four formats (4-bit CLUT swizzled, 8-bit CLUT, 5551, 8888) made here, drawn with each texture
   function, wrapped and clamped, and magnified; a 5551 texture drawn 1:1 with replace; and a framebuffer drawn
   and then read as a texture in the same frame. Every edge lies on a guest pixel. Frame 1 draws
   the scenes, frame 2 the framebuffer texture. */
#include "ge_scene_draw.h"
#include "ge_scene_texture.h"
#include "guest_test.h"
#include "sdk/ge.h"
#include "sdk/ge_list.h"
#include "textured_scenes.h"

int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);

#define SIZE 32

/* Through-mode vertices: texture coordinates, colour 8888, position (floats). */
typedef struct {
  float u, v;
  uint32_t colour;
  float x, y, z;
} Vertex;

typedef struct {
  uint32_t colour;
  float x, y, z;
} PlainVertex;

#define VERTEX_TEXTURED (3u | (7u << 2) | (3u << 7) | (1u << 23))
#define VERTEX_PLAIN ((7u << 2) | (3u << 7) | (1u << 23))

static uint32_t list[8192];
static GeListWriter w;

static uint8_t clut4_texture[SIZE * SIZE / 2] __attribute__((aligned(16)));
static uint16_t clut4_table[16] __attribute__((aligned(64)));
static uint8_t clut8_texture[SIZE * SIZE] __attribute__((aligned(16)));
static uint32_t clut8_table[256] __attribute__((aligned(64)));
static uint16_t texture5551[SIZE * SIZE] __attribute__((aligned(16)));
static uint32_t texture8888[SIZE * SIZE] __attribute__((aligned(16)));

static void command(unsigned c, uint32_t argument) { ge_list_command(&w, c, argument); }

static void make_textures(void) {
  uint8_t linear[SIZE * SIZE / 2];
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; x += 2) {
      const unsigned a = (unsigned)(x / 4 + y / 4) & 15, b = (unsigned)((x + 1) / 4 + y / 4) & 15;
      linear[(y * SIZE + x) / 2] = (uint8_t)(a | b << 4);
    }
  }
  ge_scene_swizzle(clut4_texture, linear, SIZE / 2, SIZE);
  for (unsigned i = 0; i < 16; ++i) clut4_table[i] = (uint16_t)(0x8000 | (i * 2) | (31 - i * 2) << 5 | (i & 1) * 31 << 10);
  for (unsigned i = 0; i < 256; ++i) clut8_table[i] = 0xFF000000u | i | (255 - i) << 8 | ((i * 7) & 255) << 16;
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      const unsigned i = (unsigned)(y * SIZE + x);
      clut8_texture[i] = (uint8_t)(x * 8 + (y & 7));
      texture5551[i] = (uint16_t)(((x ^ y) & 1 ? 0x8000 : 0) | (unsigned)x | (unsigned)y << 5 | (unsigned)(x + y) / 2 << 10);
      texture8888[i] = (uint32_t)(x * 8) << 24 | (uint32_t)(y * 8) << 16 | 0x8000u | (uint32_t)(255 - x * 8);
    }
  }
}

static void draw(unsigned primitive, unsigned type, const void* vertices, unsigned count, unsigned bytes) {
  ge_scene_draw(&w, primitive, type, vertices, count, bytes);
}

static void plain_rect(float x0, float y0, float x1, float y1, uint32_t colour) {
  const PlainVertex v[2] = {{colour, x0, y0, 0}, {colour, x1, y1, 0}};
  command(GE_CMD_TEXTURING_ON, 0);
  draw(GE_PRIM_RECTANGLES, VERTEX_PLAIN, v, 2, sizeof v);
}

/* A textured rectangle of (x0, y0) to (x1, y1) with texture coordinates 0 to (u1, v1). */
static void textured_rect(float x0, float y0, float x1, float y1, float u1, float v1, uint32_t colour) {
  const Vertex v[2] = {{0, 0, colour, x0, y0, 0}, {u1, v1, colour, x1, y1, 0}};
  command(GE_CMD_TEXTURING_ON, 1);
  draw(GE_PRIM_RECTANGLES, VERTEX_TEXTURED, v, 2, sizeof v);
}

static void texture(const void* address, unsigned format, unsigned width, unsigned height, unsigned buffer_width,
                    int swizzled) {
  ge_scene_texture(&w, address, format, width, height, buffer_width, swizzled);
}

static void clut(const void* table, unsigned format, unsigned bytes) { ge_scene_clut(&w, table, format, bytes); }

/* Texture function, whether the texture's alpha is used, and clamping (1) or wrapping (0). */
static void function(unsigned f, unsigned alpha, unsigned clamp) {
  command(GE_CMD_TEXTURE_FUNCTION, f | alpha << 8);
  command(GE_CMD_TEXTURE_WRAP, clamp | clamp << 8);
}

static void begin_list(uint32_t framebuffer) {
  ge_list_begin(&w, list, sizeof list / sizeof list[0]);
  command(GE_CMD_FRAMEBUFFER_FORMAT, 1);
  command(GE_CMD_FRAMEBUFFER_ADDRESS, framebuffer & 0xFFFFFF);
  command(GE_CMD_FRAMEBUFFER_WIDTH, TEXTURED_STRIDE);
  command(GE_CMD_DEPTH_BUFFER_WIDTH, 0);
  command(GE_CMD_SCISSOR_TOP_LEFT, 0);
  command(GE_CMD_SCISSOR_BOTTOM_RIGHT, 479 | 271 << 10);
  command(GE_CMD_SHADE_MODEL, 1);
  command(GE_CMD_TEXTURE_ENV_COLOUR, 0x20C0F0);
}

static void run_list(uint32_t framebuffer) {
  ge_list_finish_and_end(&w, 0);
  result_put((unsigned)w.overflow);
  const int id = sceGeListEnQueue(list, 0, -1, 0);
  sceGeListSync(id, GE_SYNC_WAIT);
  result_put((unsigned)sceDisplaySetFrameBuf((void*)framebuffer, TEXTURED_STRIDE, 1, 1));
}

static void scenes(void) {
  command(GE_CMD_CLEAR_MODE, 1 | 0x700);
  plain_rect(0, 0, 480, 272, 0xFF402010u);
  command(GE_CMD_CLEAR_MODE, 0);
  const uint32_t tint = 0xFF80C0FFu;
  /* Row 1: each texture function over the 4-bit CLUT texture (wrapped: 64 pixels, 32 texels). */
  clut(clut4_table, 1, sizeof clut4_table);
  texture(clut4_texture, 4, SIZE, SIZE, SIZE, 1);
  for (unsigned f = 0; f < 5; ++f) {
    function(f, 1, 0);
    textured_rect((float)(f * 64), 0, (float)(f * 64 + 64), 64, 64, 64, tint);
  }
  /* Row 2: the 8-bit CLUT texture wrapped and clamped, then 5551 and 8888 with texture alpha. */
  clut(clut8_table, 3, sizeof clut8_table);
  texture(clut8_texture, 5, SIZE, SIZE, SIZE, 0);
  function(0, 1, 0);
  textured_rect(0, 64, 64, 128, 64, 64, tint);
  function(3, 1, 1);
  textured_rect(64, 64, 128, 128, 64, 64, tint);
  texture(texture5551, 1, SIZE, SIZE, SIZE, 0);
  function(2, 1, 0);
  textured_rect(128, 64, 192, 128, 64, 64, tint);
  texture(texture8888, 3, SIZE, SIZE, SIZE, 0);
  command(GE_CMD_BLENDING_ON, 1);
  command(GE_CMD_BLEND, 2 | 3 << 4);
  function(0, 1, 1);
  textured_rect(192, 64, 256, 128, 64, 64, 0xFFFFFFFFu);
  function(1, 1, 0);
  textured_rect(256, 64, 320, 128, 64, 64, tint);
  command(GE_CMD_BLENDING_ON, 0);
  /* The 8888 texture magnified twice, where the filters differ. */
  texture(texture8888, 3, SIZE, SIZE, SIZE, 0);
  function(3, 0, 1);
  textured_rect(192, 136, 256, 200, SIZE, SIZE, 0xFFFFFFFFu);
  /* The 5551 texture 1:1 with replace: the framebuffer gets its texels as they are. */
  texture(texture5551, 1, SIZE, SIZE, SIZE, 0);
  function(3, 1, 1);
  textured_rect(TEXTURED_COPY_X, TEXTURED_COPY_Y, TEXTURED_COPY_X + SIZE, TEXTURED_COPY_Y + SIZE, SIZE, SIZE, tint);
}

/* A picture drawn into the second framebuffer, then read from it as a texture: the decode
   must see the pending draws (at render scale, the Surface). */
static void render_to_texture(void) {
  command(GE_CMD_FRAMEBUFFER_ADDRESS, TEXTURED_TARGET & 0xFFFFFF);
  plain_rect(0, 0, 64, 64, 0xFF0000FFu);
  plain_rect(8, 8, 40, 24, 0xFF00FF00u);
  plain_rect(24, 32, 56, 60, 0xFFFFFF00u);
  command(GE_CMD_FRAMEBUFFER_ADDRESS, TEXTURED_FRAMEBUFFER & 0xFFFFFF);
  texture((const void*)TEXTURED_TARGET, 1, 64, 64, TEXTURED_STRIDE, 0);
  function(3, 0, 1);
  textured_rect(0, 136, 64, 200, 64, 64, 0xFFFFFFFFu);
}

void test_main(void) {
  make_textures();
  begin_list(TEXTURED_FRAMEBUFFER);
  scenes();
  run_list(TEXTURED_FRAMEBUFFER);
  begin_list(TEXTURED_FRAMEBUFFER);
  render_to_texture();
  run_list(TEXTURED_FRAMEBUFFER);
}
