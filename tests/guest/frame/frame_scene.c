/* The frame scene (see frame_scene.h): twelve frames, each one display list that is enqueued
   stalled after its sprites, released by a stall update, synced, and shown with
   sceDisplaySetFrameBuf at sync 1; a finish callback counts the lists that finished. */
#include "frame_scene.h"
#include "ge_scene_draw.h"
#include "guest_test.h"
#include "sdk/ge.h"
#include "sdk/ge_list.h"

/* Draws every frame through the one writer w into the one array list, so a frame's list must be
   synced before the next begin_frame overwrites it. GE state carries over from list to list:
   begin_frame switches off the depth test that view switched on a frame earlier, and clears colour
   and depth before anything else is drawn. The helpers append commands in call order, and
   test_main runs the list and reports the answers as result words, whose order the host reads by
   position. */
int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);

/* The member order is the GE's own: colour before position, and weights before both in
   SkinnedVertex. It must agree with the VERTEX_ words below. */
typedef struct {
  uint32_t colour;
  float x, y, z;
} Vertex;

typedef struct {
  float weights[2];
  uint32_t colour;
  float x, y, z;
} SkinnedVertex;

/* The vertex words come to 0x0080019C, 0x0000019C and 0x0000479C. Bit 23 marks coordinates already
   in screen pixels, which skip the matrices; 1 << 14 asks for two weights a vertex, matching
   weights[2]. */
#define VERTEX_2D ((7u << 2) | (3u << 7) | (1u << 23))
#define VERTEX_3D ((7u << 2) | (3u << 7))
#define VERTEX_SKINNED ((3u << 9) | (1u << 14) | (7u << 2) | (3u << 7))

static uint32_t list[2048];
static GeListWriter w;
/* Volatile because the finish callback writes these outside test_main's own flow. */
static volatile int finishes;
static volatile int last_finish;

static void on_finish(int data, void* argument, const void* after_end) {
  (void)argument;
  (void)after_end;
  ++finishes;
  last_finish = data;
}

static void command(unsigned c, uint32_t argument) { ge_list_command(&w, c, argument); }

static void draw(unsigned primitive, unsigned type, const void* vertices, unsigned count, unsigned bytes) {
  ge_scene_draw(&w, primitive, type, vertices, count, bytes);
}

/* A GE rectangle takes two opposite corners, the second one exclusive: x 17 with width 48 covers
   pixels 17 to 64. Its z of 0 is a raw depth value, which matters to the clear in begin_frame. */
static void rect(int x, int y, int width, int height, uint32_t colour) {
  const Vertex v[2] = {{colour, (float)x, (float)y, 0}, {colour, (float)(x + width), (float)(y + height), 0}};
  draw(GE_PRIM_RECTANGLES, VERTEX_2D, v, 2, sizeof v);
}

static void begin_frame(int n) {
  const uint32_t address = FRAME_SCENE_ADDRESS(n);
  ge_list_begin(&w, list, sizeof list / sizeof list[0]);
  command(GE_CMD_FRAMEBUFFER_FORMAT, FRAME_SCENE_FORMAT(n));
  /* A GE command carries 24 bits of argument, so 0x04088000 goes in as 0x088000. */
  command(GE_CMD_FRAMEBUFFER_ADDRESS, address & 0xFFFFFF);
  command(GE_CMD_FRAMEBUFFER_WIDTH, FRAME_SCENE_STRIDE);
  command(GE_CMD_DEPTH_BUFFER_ADDRESS, FRAME_SCENE_DEPTH & 0xFFFFFF);
  command(GE_CMD_DEPTH_BUFFER_WIDTH, FRAME_SCENE_STRIDE);
  command(GE_CMD_SCISSOR_TOP_LEFT, 0);
  /* The scissor corner is inclusive, hence 479 and 271. */
  command(GE_CMD_SCISSOR_BOTTOM_RIGHT, (FRAME_SCENE_WIDTH - 1) | (FRAME_SCENE_HEIGHT - 1) << 10);
  command(GE_CMD_SHADE_MODEL, 0);
  command(GE_CMD_TEXTURING_ON, 0);
  command(GE_CMD_CULLING_ON, 0);
  command(GE_CMD_DEPTH_TEST_ON, 0);
  command(GE_CMD_BLENDING_ON, 0);
  /* Clear mode with colour, alpha and depth writes on: the full-screen rectangle also sets depth
     to 0, the farthest value here, so that the first triangle passes the greater-or-equal test. It
     must be off again before the sprites, which are ordinary draws. */
  command(GE_CMD_CLEAR_MODE, 1 | 0x700);
  rect(0, 0, FRAME_SCENE_WIDTH, FRAME_SCENE_HEIGHT, FRAME_SCENE_BACKGROUND);
  command(GE_CMD_CLEAR_MODE, 0);
}

static void sprites(int n) {
  rect(FRAME_SCENE_FLAT_X(n), FRAME_SCENE_FLAT_Y, FRAME_SCENE_SPRITE_WIDTH, FRAME_SCENE_SPRITE_HEIGHT,
       FRAME_SCENE_FLAT_COLOUR);
  command(GE_CMD_BLENDING_ON, 1);
  command(GE_CMD_BLEND, 2 | 3 << 4); /* source alpha, one minus source alpha, added */
  rect(FRAME_SCENE_BLEND_X(n), FRAME_SCENE_BLEND_Y, FRAME_SCENE_SPRITE_WIDTH, FRAME_SCENE_SPRITE_HEIGHT,
       FRAME_SCENE_BLEND_COLOUR);
  command(GE_CMD_BLENDING_ON, 0);
}

static void view(void) {
  static const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  /* Stored column by column. At z = -1 the depth quotient is -1 and at z = -100 it is 1, so the
     viewport's -32000 scale and 32000 centre map near to 64000 and far to 0. The triangles at -4
     and -8 land near 15515 and 7434, the nearer one larger. */
  static const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0f / 99, -1, 0, 0, -200.0f / 99, 0};
  /* Two bones of twelve values, three axes and then a translation; the second bone differs only in
     its translation. */
  static const float bones[24] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                                  1, 0, 0, 0, 1, 0, 0, 0, 1, FRAME_SCENE_BONE_SHIFT_X, 0, FRAME_SCENE_BONE_SHIFT_Z};
  ge_list_matrix(&w, GE_CMD_WORLD_MATRIX_INDEX, identity, 12);
  ge_list_matrix(&w, GE_CMD_VIEW_MATRIX_INDEX, identity, 12);
  ge_list_matrix(&w, GE_CMD_PROJECTION_MATRIX_INDEX, projection, 16);
  ge_list_matrix(&w, GE_CMD_BONE_MATRIX_INDEX, bones, 24);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X, FRAME_SCENE_FOCAL);
  /* Negative because view space has y upwards and the screen has it downwards. */
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X + 1, -FRAME_SCENE_FOCAL);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X + 2, -32000);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X, FRAME_SCENE_WIDTH / 2);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X + 1, FRAME_SCENE_HEIGHT / 2);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X + 2, 32000);
  command(GE_CMD_SCREEN_OFFSET_X, 0);
  command(GE_CMD_SCREEN_OFFSET_Y, 0);
  command(GE_CMD_DEPTH_TEST_ON, 1);
  command(GE_CMD_DEPTH_TEST, 7); /* greater or equal: nearer is larger */
}

static void triangle(const float* corners, float z, uint32_t colour) {
  const Vertex v[3] = {{colour, corners[0], corners[1], z}, {colour, corners[2], corners[3], z},
                       {colour, corners[4], corners[5], z}};
  draw(GE_PRIM_TRIANGLES, VERTEX_3D, v, 3, sizeof v);
}

static void skinned_quad(void) {
  const float z = FRAME_SCENE_SKINNED_Z, l = FRAME_SCENE_SKINNED_LEFT, r = FRAME_SCENE_SKINNED_RIGHT;
  const float b = FRAME_SCENE_SKINNED_BOTTOM, t = FRAME_SCENE_SKINNED_TOP;
  const uint32_t c = FRAME_SCENE_SKINNED_COLOUR;
  /* Strip order: bottom left, bottom right, top left, top right, giving two triangles. The weights
     {0, 1} bind the right corners wholly to bone 1, so x -4 and z -4 become -3 and -5. */
  const SkinnedVertex v[4] = {{{1, 0}, c, l, b, z}, {{0, 1}, c, r, b, z}, {{1, 0}, c, l, t, z}, {{0, 1}, c, r, t, z}};
  draw(GE_PRIM_TRIANGLE_STRIP, VERTEX_SKINNED, v, 4, sizeof v);
}

void test_main(void) {
  static const GeCallbackData callbacks = {0, 0, on_finish, 0};
  static const float near_corners[6] = FRAME_SCENE_NEAR_CORNERS;
  static const float far_corners[6] = FRAME_SCENE_FAR_CORNERS;
  const int slot = sceGeSetCallback(&callbacks);
  for (int n = 1; n <= FRAME_SCENE_FRAMES; ++n) {
    begin_frame(n);
    sprites(n);
    /* The list is enqueued stalled here; the 3D part runs after the stall update. */
    const uint32_t* stall = w.next;
    view();
    triangle(near_corners, FRAME_SCENE_NEAR_Z, FRAME_SCENE_NEAR_COLOUR);
    triangle(far_corners, FRAME_SCENE_FAR_Z, FRAME_SCENE_FAR_COLOUR);
    skinned_quad();
    /* The frame number travels as the finish data, so last_finish should end as 12. */
    ge_list_finish_and_end(&w, (unsigned)n);
    result_put((unsigned)w.overflow);
    const int id = sceGeListEnQueue(list, stall, slot, 0);
    result_put((unsigned)id);
    result_put((unsigned)sceGeListUpdateStallAddr(id, w.next));
    /* Waits for the GE before the list memory is reused and before the buffer is shown. */
    result_put((unsigned)sceGeListSync(id, GE_SYNC_WAIT));
    result_put((unsigned)sceDisplaySetFrameBuf((void*)FRAME_SCENE_ADDRESS(n), FRAME_SCENE_STRIDE,
                                               (int)FRAME_SCENE_FORMAT(n), 1));
  }
  sceGeDrawSync(GE_SYNC_WAIT);
  result_put((unsigned)finishes);
  result_put((unsigned)last_finish);
}
