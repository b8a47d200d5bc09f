/* The 60 fps scene (see sixty_scene.h): eight frames, each one display list, synced and shown
   with sceDisplaySetFrameBuf at sync 1. */
#include "sixty_scene.h"
#include "ge_scene_draw.h"
#include "guest_test.h"
#include "sdk/ge.h"
#include "sdk/ge_list.h"

int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);

/* Field order and sizes follow what the GE expects for VERTEX_2D: texture coordinates, then
   colour, then position, with no padding between them. */
typedef struct {
  float u, v;
  uint32_t colour;
  float x, y, z;
} SpriteVertex;

typedef struct {
  uint32_t colour;
  float x, y, z;
} Vertex;

/* Float texture coordinates, 8888 colour and float positions; bit 23 selects through mode, so
   sprite positions are screen pixels and skip the matrices. VERTEX_3D has neither that bit nor
   texture coordinates, which is why Vertex starts at the colour. */
#define VERTEX_2D (3u | (7u << 2) | (3u << 7) | (1u << 23))
#define VERTEX_3D ((7u << 2) | (3u << 7))

/* One buffer serves all frames, so a list must have been executed before the next begin_frame
   writes over it. */
static uint32_t list[2048];
static GeListWriter w;

static void command(unsigned c, uint32_t argument) { ge_list_command(&w, c, argument); }

/* Two opposite corners make a rectangle. Texturing is off, so u changes the vertex data but no
   pixel: sprite C differs from frame to frame only in data and place. */
static void rect(int x, int y, int width, int height, float u, uint32_t colour) {
  const SpriteVertex v[2] = {{u, 0, colour, (float)x, (float)y, 0},
                             {u + 8, 8, colour, (float)(x + width), (float)(y + height), 0}};
  ge_scene_draw(&w, GE_PRIM_RECTANGLES, VERTEX_2D, v, 2, sizeof v);
}

static void sprite(int x, int y, float u, uint32_t colour) {
  rect(x, y, SIXTY_SCENE_SPRITE_WIDTH, SIXTY_SCENE_SPRITE_HEIGHT, u, colour);
}

static void begin_frame(void) {
  ge_list_begin(&w, list, sizeof list / sizeof list[0]);
  command(GE_CMD_FRAMEBUFFER_FORMAT, 1);
  command(GE_CMD_FRAMEBUFFER_ADDRESS, SIXTY_SCENE_BUFFER & 0xFFFFFF);
  command(GE_CMD_FRAMEBUFFER_WIDTH, SIXTY_SCENE_STRIDE);
  command(GE_CMD_SCISSOR_TOP_LEFT, 0);
  /* The corner is inclusive, hence the minus ones: 479 in the low ten bits, 271 above them. */
  command(GE_CMD_SCISSOR_BOTTOM_RIGHT, (SIXTY_SCENE_WIDTH - 1) | (SIXTY_SCENE_HEIGHT - 1) << 10);
  command(GE_CMD_SHADE_MODEL, 0);
  command(GE_CMD_TEXTURING_ON, 0);
  command(GE_CMD_CULLING_ON, 0);
  command(GE_CMD_DEPTH_TEST_ON, 0);
  command(GE_CMD_BLENDING_ON, 0);
  /* Clear mode with colour and alpha writes but no depth write; it has to be turned off again
     before the sprites are drawn. */
  command(GE_CMD_CLEAR_MODE, 1 | 0x300);
  rect(0, 0, SIXTY_SCENE_WIDTH, SIXTY_SCENE_HEIGHT, 0, SIXTY_SCENE_BACKGROUND);
  command(GE_CMD_CLEAR_MODE, 0);
}

/* Sets the whole transform for the triangles that follow. The projection makes w equal to -z, so
   at z = -4 a unit is 136 / 4 = 34 pixels: the still corner (-5, -1) lands at x = 240 - 170 = 70,
   y = 136 + 34 = 170. The Y scale is negative because screen y grows downwards. */
static void view(float eye_x) {
  static const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  static const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0f / 99, -1, 0, 0, -200.0f / 99, 0};
  const float moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, eye_x, 0, 0};
  ge_list_matrix(&w, GE_CMD_WORLD_MATRIX_INDEX, identity, 12);
  ge_list_matrix(&w, GE_CMD_VIEW_MATRIX_INDEX, moved, 12);
  ge_list_matrix(&w, GE_CMD_PROJECTION_MATRIX_INDEX, projection, 16);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X, SIXTY_SCENE_FOCAL);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X + 1, -SIXTY_SCENE_FOCAL);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X + 2, -32000);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X, SIXTY_SCENE_WIDTH / 2);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X + 1, SIXTY_SCENE_HEIGHT / 2);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X + 2, 32000);
  command(GE_CMD_SCREEN_OFFSET_X, 0);
  command(GE_CMD_SCREEN_OFFSET_Y, 0);
}

static void triangle(const float* corners, uint32_t colour) {
  const float z = SIXTY_SCENE_Z;
  const Vertex v[3] = {{colour, corners[0], corners[1], z}, {colour, corners[2], corners[3], z},
                       {colour, corners[4], corners[5], z}};
  ge_scene_draw(&w, GE_PRIM_TRIANGLES, VERTEX_3D, v, 3, sizeof v);
}

void test_main(void) {
  static const float still_corners[6] = SIXTY_SCENE_STILL_CORNERS;
  static const float cut_corners[6] = SIXTY_SCENE_CUT_CORNERS;
  for (int n = 1; n <= SIXTY_SCENE_FRAMES; ++n) {
    begin_frame();
    sprite(SIXTY_SCENE_A_X(n), SIXTY_SCENE_A_Y, 0, SIXTY_SCENE_A_COLOUR);
    sprite(SIXTY_SCENE_B_X(n), SIXTY_SCENE_B_Y, 0, SIXTY_SCENE_B_COLOUR);
    sprite(SIXTY_SCENE_C_X(n), SIXTY_SCENE_C_Y, SIXTY_SCENE_C_U(n), SIXTY_SCENE_C_COLOUR);
    view(0);
    triangle(still_corners, SIXTY_SCENE_STILL_COLOUR);
    /* Only the translation differs: the corner at x = 0.5 is drawn at 257 in odd frames and at 240
       - 85 = 155 in even ones. */
    view(SIXTY_SCENE_CUT_EYE_X(n));
    triangle(cut_corners, SIXTY_SCENE_CUT_COLOUR);
    ge_list_finish_and_end(&w, (unsigned)n);
    result_put((unsigned)w.overflow);
    const int id = sceGeListEnQueue(list, w.next, -1, 0);
    /* Waiting here lets the next frame reuse the list, and shows the buffer only once it is fully
       drawn. */
    result_put((unsigned)sceGeListSync(id, GE_SYNC_WAIT));
    result_put((unsigned)sceDisplaySetFrameBuf((void*)SIXTY_SCENE_BUFFER, SIXTY_SCENE_STRIDE, 1, 1));
  }
  sceGeDrawSync(GE_SYNC_WAIT);
}
