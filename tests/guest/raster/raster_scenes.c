/* Pictures drawn through the GE for the software rasterizer's golden tests: for each of the
   four framebuffer formats, one 64 x 64 picture per scene (clears, flat and Gouraud triangles,
   strips, fans, rectangles, a scissor, blends, alpha and depth tests, a 3D scene), each in
   its own stretch of video memory and each frame ended by sceDisplaySetFrameBuf. */
#include "ge_scene_draw.h"
#include "guest_test.h"
#include "raster_scenes.h"
#include "sdk/ge.h"
#include "sdk/ge_list.h"

int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);

#define SIZE 64
#define VRAM 0x04000000u
#define DEPTH_ADDRESS (VRAM + 0x180000u)

/* Through-mode vertices: colour 8888 then position (floats). */
typedef struct {
  uint32_t colour;
  float x, y, z;
} Vertex2D;

#define VERTEX_2D ((7u << 2) | (3u << 7) | (1u << 23))
#define VERTEX_3D ((7u << 2) | (3u << 7))

static uint32_t list[4096];
static GeListWriter w;

static void command(unsigned c, uint32_t argument) { ge_list_command(&w, c, argument); }

static void draw(unsigned primitive, unsigned type, const void* vertices, unsigned count, unsigned bytes) {
  ge_scene_draw(&w, primitive, type, vertices, count, bytes);
}

static void rect(float x0, float y0, float x1, float y1, uint32_t colour, float z) {
  const Vertex2D v[2] = {{colour, x0, y0, z}, {colour, x1, y1, z}};
  draw(GE_PRIM_RECTANGLES, VERTEX_2D, v, 2, sizeof v);
}

static void clear(unsigned bits, uint32_t colour, float z) {
  command(GE_CMD_CLEAR_MODE, 1 | bits);
  rect(0, 0, SIZE, SIZE, colour, z);
  command(GE_CMD_CLEAR_MODE, 0);
}

static void reset_state(void) {
  static const unsigned off[] = {GE_CMD_BLENDING_ON, GE_CMD_ALPHA_TEST_ON, GE_CMD_DEPTH_TEST_ON,
                                 GE_CMD_TEXTURING_ON, GE_CMD_CULLING_ON,   GE_CMD_DEPTH_WRITE_OFF,
                                 GE_CMD_COLOUR_WRITE_MASK, GE_CMD_ALPHA_WRITE_MASK};
  for (unsigned i = 0; i < sizeof off / sizeof off[0]; ++i) command(off[i], 0);
  command(GE_CMD_SHADE_MODEL, 1);
  command(GE_CMD_SCISSOR_TOP_LEFT, 0);
  command(GE_CMD_SCISSOR_BOTTOM_RIGHT, (SIZE - 1) | (SIZE - 1) << 10);
}

static void blend(unsigned equation, unsigned source, unsigned destination) {
  command(GE_CMD_BLENDING_ON, 1);
  command(GE_CMD_BLEND, source | destination << 4 | equation << 8);
}

/* A band of colour, alpha rising from left to right, for the blends and tests to act on. */
static void alpha_ramp(float y0, float y1, uint32_t rgb) {
  const Vertex2D v[4] = {{rgb, 0, y0, 0}, {rgb | 0xFF000000u, SIZE, y0, 0},
                         {rgb, 0, y1, 0}, {rgb | 0xFF000000u, SIZE, y1, 0}};
  draw(GE_PRIM_TRIANGLE_STRIP, VERTEX_2D, v, 4, sizeof v);
}

static void background(void) {
  clear(0x700, 0x80C08040u, 0);
  /* Stripes, so that blends show the destination. */
  for (int i = 0; i < SIZE; i += 16) rect((float)i, 0, (float)i + 8, SIZE, 0xFF206090u, 0);
}

static void scene_clears(int which) {
  if (which == 0) {
    clear(0x700, 0x7F102030u, 0); /* colour, alpha and depth */
  } else if (which == 1) {
    clear(0x700, 0xFF405060u, 0);
    command(GE_CMD_SCISSOR_TOP_LEFT, 8 | 8 << 10);
    clear(0x200, 0x00FFFFFFu, 0); /* alpha alone: the colour stays */
  } else {
    clear(0x700, 0xFF000000u, 0);
    command(GE_CMD_SCISSOR_TOP_LEFT, 0 | 32 << 10);
    clear(0x400, 0xFFFFFFFFu, 40000); /* depth alone: the lower half */
    command(GE_CMD_SCISSOR_TOP_LEFT, 0);
    command(GE_CMD_DEPTH_TEST_ON, 1);
    command(GE_CMD_DEPTH_TEST, 7); /* greater or equal */
    rect(8, 4, 56, 60, 0xFF00FF00u, 20000);
  }
}

static void scene_triangles(int which) {
  clear(0x700, 0xFF000000u, 0);
  if (which == 0) {
    command(GE_CMD_SHADE_MODEL, 0); /* flat: the last vertex's colour */
    const Vertex2D v[3] = {{0xFF0000FFu, 4, 4, 0}, {0xFF00FF00u, 60, 10, 0}, {0xFFFF0000u, 20, 58, 0}};
    draw(GE_PRIM_TRIANGLES, VERTEX_2D, v, 3, sizeof v);
  } else if (which == 1) {
    const Vertex2D v[3] = {{0xFF0000FFu, 4, 4, 0}, {0xFF00FF00u, 60, 10, 0}, {0xFFFF0000u, 20, 58, 0}};
    draw(GE_PRIM_TRIANGLES, VERTEX_2D, v, 3, sizeof v);
  } else if (which == 2) {
    const Vertex2D v[6] = {{0xFF0000FFu, 2, 50, 0},  {0xFF00FFFFu, 12, 8, 0},  {0xFF00FF00u, 24, 56, 0},
                           {0xFFFFFF00u, 36, 4, 0},  {0xFFFF0000u, 48, 60, 0}, {0xFFFF00FFu, 62, 14, 0}};
    draw(GE_PRIM_TRIANGLE_STRIP, VERTEX_2D, v, 6, sizeof v);
  } else {
    const Vertex2D v[6] = {{0xFFFFFFFFu, 32, 32, 0}, {0xFF0000FFu, 60, 32, 0}, {0xFF00FF00u, 46, 56, 0},
                           {0xFFFF0000u, 18, 58, 0}, {0xFF00FFFFu, 4, 30, 0},  {0xFFFF00FFu, 20, 4, 0}};
    draw(GE_PRIM_TRIANGLE_FAN, VERTEX_2D, v, 6, sizeof v);
  }
}

static void scene_rectangles(int which) {
  clear(0x700, 0xFF000000u, 0);
  if (which == 1) command(GE_CMD_SCISSOR_TOP_LEFT, 10 | 12 << 10), command(GE_CMD_SCISSOR_BOTTOM_RIGHT, 40 | 30 << 10);
  rect(2.5f, 2.5f, 30.5f, 20.5f, 0xFF3080FFu, 0);
  rect(60, 62, 20, 24, 0xFFFFC040u, 0); /* corners in the other order */
  rect(0, 40, SIZE, 44, 0xFF80FF80u, 0);
}

/* Each equation with source alpha and one minus source alpha over the stripes, in bands. */
static void scene_blend_equations(void) {
  background();
  for (unsigned equation = 0; equation < 6; ++equation) {
    blend(equation, 2, 3);
    alpha_ramp((float)equation * 10 + 2, (float)equation * 10 + 10, 0x0040C0F0u);
  }
  command(GE_CMD_BLENDING_ON, 0);
}

/* Each factor kind as source and destination factor, in bands of 5 rows. */
static void scene_blend_factors(int destination_side) {
  background();
  command(GE_CMD_BLEND_FIXED_A, 0x3060C0);
  command(GE_CMD_BLEND_FIXED_B, 0xC06030);
  for (unsigned code = 0; code < 11; ++code) {
    if (destination_side) {
      blend(0, 2, code);
    } else {
      blend(0, code, 3);
    }
    alpha_ramp((float)code * 5 + 4, (float)code * 5 + 8, 0x00F0A020u);
  }
  command(GE_CMD_BLENDING_ON, 0);
}

static void scene_alpha_test(void) {
  background();
  command(GE_CMD_ALPHA_TEST_ON, 1);
  for (unsigned function = 0; function < 8; ++function) {
    command(GE_CMD_ALPHA_TEST, function | 0x80 << 8 | 0xFF << 16);
    alpha_ramp((float)function * 8, (float)function * 8 + 6, 0x00FFFFFFu);
  }
}

static void scene_depth_test(void) {
  clear(0x700, 0xFF000000u, 30000);
  command(GE_CMD_DEPTH_TEST_ON, 1);
  for (unsigned function = 0; function < 8; ++function) {
    command(GE_CMD_DEPTH_TEST, function);
    /* z rises from 10000 on the left to 50000 on the right, against 30000. */
    const Vertex2D v[4] = {{0xFF00C0FFu, 0, (float)function * 8, 10000},
                           {0xFFFF8000u, SIZE, (float)function * 8, 50000},
                           {0xFF00C0FFu, 0, (float)function * 8 + 6, 10000},
                           {0xFFFF8000u, SIZE, (float)function * 8 + 6, 50000}};
    draw(GE_PRIM_TRIANGLE_STRIP, VERTEX_2D, v, 4, sizeof v);
  }
  /* Depth writes off: a second pass sees the cleared depth still. */
  command(GE_CMD_DEPTH_WRITE_OFF, 1);
  command(GE_CMD_DEPTH_TEST, 4);
  rect(28, 0, 36, SIZE, 0xFFFFFFFFu, 29000);
}

typedef struct {
  uint32_t colour;
  float x, y, z;
} Vertex3D;

static void load_matrix(unsigned index_command, const float* values, unsigned count) {
  ge_list_matrix(&w, index_command, values, count);
}

/* A floor and a standing wall seen in perspective, the wall partly behind the floor's edge. */
static void scene_perspective(void) {
  clear(0x700, 0xFF301010u, 0); /* nearer is larger: the depth test keeps greater or equal */
  static const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  /* A right-handed perspective, 90 degrees, near 1, far 100 (column by column). */
  static const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0f / 99, -1, 0, 0, -200.0f / 99, 0};
  load_matrix(GE_CMD_WORLD_MATRIX_INDEX, identity, 12);
  load_matrix(GE_CMD_VIEW_MATRIX_INDEX, identity, 12);
  load_matrix(GE_CMD_PROJECTION_MATRIX_INDEX, projection, 16);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X, 32);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X + 1, -32);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X + 2, -32000);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X, 32);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X + 1, 32);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X + 2, 32000);
  command(GE_CMD_SCREEN_OFFSET_X, 0);
  command(GE_CMD_SCREEN_OFFSET_Y, 0);
  command(GE_CMD_DEPTH_TEST_ON, 1);
  command(GE_CMD_DEPTH_TEST, 7);
  const Vertex3D floor[4] = {{0xFF20FF20u, -3, -1, -1.5f}, {0xFF2020FFu, 3, -1, -1.5f},
                             {0xFFFFFFFFu, -3, -1, -12}, {0xFFFF2020u, 3, -1, -12}};
  draw(GE_PRIM_TRIANGLE_STRIP, VERTEX_3D, floor, 4, sizeof floor);
  const Vertex3D wall[4] = {{0xFF00FFFFu, -1, -2, -4}, {0xFFFF00FFu, 1.5f, -2, -6},
                            {0xFF00FFFFu, -1, 1, -4}, {0xFFFF00FFu, 1.5f, 1, -6}};
  draw(GE_PRIM_TRIANGLE_STRIP, VERTEX_3D, wall, 4, sizeof wall);
}

static void draw_scene(int scene) {
  switch (scene) {
    case 0: case 1: case 2: scene_clears(scene); break;
    case 3: case 4: case 5: case 6: scene_triangles(scene - 3); break;
    case 7: case 8: scene_rectangles(scene - 7); break;
    case 9: scene_blend_equations(); break;
    case 10: case 11: scene_blend_factors(scene - 10); break;
    case 12: scene_alpha_test(); break;
    case 13: scene_depth_test(); break;
    default: scene_perspective(); break;
  }
}

void test_main(void) {
  for (int format = 0; format < RASTER_FORMATS; ++format) {
    for (int scene = 0; scene < RASTER_SCENES; ++scene) {
      const uint32_t address = VRAM + raster_scene_offset(format, scene);
      ge_list_begin(&w, list, sizeof list / sizeof list[0]);
      command(GE_CMD_FRAMEBUFFER_FORMAT, (uint32_t)format);
      command(GE_CMD_FRAMEBUFFER_ADDRESS, address & 0xFFFFFF);
      command(GE_CMD_FRAMEBUFFER_WIDTH, SIZE);
      command(GE_CMD_DEPTH_BUFFER_ADDRESS, DEPTH_ADDRESS & 0xFFFFFF);
      command(GE_CMD_DEPTH_BUFFER_WIDTH, SIZE);
      reset_state();
      draw_scene(scene);
      ge_list_finish_and_end(&w, 0);
      result_put((unsigned)w.overflow);
      const int id = sceGeListEnQueue(list, 0, -1, 0);
      sceGeListSync(id, GE_SYNC_WAIT);
      result_put((unsigned)sceDisplaySetFrameBuf((void*)address, SIZE, format, 1));
    }
  }
}
