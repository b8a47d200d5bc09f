/* A battle's frame for the stage looks: object slots 0 and 1 in use with their fighter records
   (position, in play, no action) and the stage word, a floor drawn as the stage (unskinned,
   depth tested and written), two lit skinned fighters standing at their records' places and a
   sky quad; before them three small stage draws off the screen at LOOK_FAR_DISTANCES from the
   camera. One frame. */
#include "battle_look_scene.h"

#include <stdint.h>

#include "ge_scene_draw.h"
#include "guest_test.h"
#include "sdk/ge.h"
#include "sdk/ge_list.h"

int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);

typedef struct {
  uint32_t colour;
  float x, y, z;
} StageVertex;

typedef struct {
  float weight;
  float nx, ny, nz;
  float x, y, z;
} FighterVertex;

#define VERTEX_STAGE ((7u << 2) | (3u << 7))
#define VERTEX_FIGHTER ((3u << 9) | (3u << 5) | (3u << 7))
#define VERTEX_CLEAR ((7u << 2) | (3u << 7) | (1u << 23))

static uint32_t list[8192];
static GeListWriter w;
static uint8_t records[2][2048] __attribute__((aligned(16)));

static void command(unsigned c, uint32_t argument) { ge_list_command(&w, c, argument); }

static void store_word(uint32_t address, uint32_t value) { *(volatile uint32_t*)address = value; }
static void store_float(uint8_t* at, float value) { *(volatile float*)at = value; }

static void place_fighter(unsigned slot, float x, float y, float z) {
  uint8_t* record = records[slot];
  store_float(record + 1280, x);
  store_float(record + 1284, y);
  store_float(record + 1288, z);
  *(volatile uint32_t*)(record + 544) = 1;
  *(volatile uint32_t*)(record + 1512) = 0;
  store_word(LOOK_SLOT_TABLE + 8 * slot, 1);
  store_word(LOOK_SLOT_TABLE + 8 * slot + 4, (uint32_t)record);
}

/* Seen from the front and above: x across, height and depth both up the screen. */
static void camera(void) {
  static const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  static const float view[12] = {1 / 3.5f, 0, 0, 0, 0.3f, -0.1f, 0, 0.15f, 0.2f, 0, -0.3f, 0};
  static const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ge_list_matrix(&w, GE_CMD_WORLD_MATRIX_INDEX, identity, 12);
  ge_list_matrix(&w, GE_CMD_VIEW_MATRIX_INDEX, view, 12);
  ge_list_matrix(&w, GE_CMD_PROJECTION_MATRIX_INDEX, projection, 16);
  ge_list_matrix(&w, GE_CMD_BONE_MATRIX_INDEX, identity, 12);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X, 240);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X + 1, -136);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X + 2, -32000);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X, 240);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X + 1, 136);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X + 2, 32000);
  command(GE_CMD_SCREEN_OFFSET_X, 0);
  command(GE_CMD_SCREEN_OFFSET_Y, 0);
}

/* A small triangle whose nearest corner lies `distance` to the right of the camera. */
static void far_draw(float distance) {
  const StageVertex v[3] = {{0xFF808080u, LOOK_CAMERA_X + distance, LOOK_CAMERA_Y, LOOK_CAMERA_Z},
                            {0xFF808080u, LOOK_CAMERA_X + distance + 1, LOOK_CAMERA_Y, LOOK_CAMERA_Z},
                            {0xFF808080u, LOOK_CAMERA_X + distance, LOOK_CAMERA_Y + 1, LOOK_CAMERA_Z}};
  ge_scene_draw(&w, GE_PRIM_TRIANGLES, VERTEX_STAGE, v, 3, sizeof v);
}

/* The floor, 6 by 4 units at height 0, and a sky quad far behind it. */
static void stage(void) {
  const StageVertex floor[4] = {
      {0xFF3C8C50u, -3, 0, -2}, {0xFF3C8C50u, 3, 0, -2}, {0xFF50A064u, -3, 0, 2}, {0xFF50A064u, 3, 0, 2}};
  const StageVertex sky[4] = {{0xFFE0B070u, -3.5f, 3.2f, 3},
                              {0xFFE0B070u, 3.5f, 3.2f, 3},
                              {0xFFF0D0A0u, -3.5f, 2.2f, 3},
                              {0xFFF0D0A0u, 3.5f, 2.2f, 3}};
  static const float far[3] = LOOK_FAR_DISTANCES;
  command(GE_CMD_LIGHTING_ON, 0);
  for (unsigned i = 0; i < 3; ++i) far_draw(far[i]);
  ge_scene_draw(&w, GE_PRIM_TRIANGLE_STRIP, VERTEX_STAGE, sky, 4, sizeof sky);
  ge_scene_draw(&w, GE_PRIM_TRIANGLE_STRIP, VERTEX_STAGE, floor, 4, sizeof floor);
}

/* A fighter as a lit panel 0.6 wide and 1.4 tall standing at (x, y, z + 0.3), facing the view. */
static void fighter(float x, float y, float z) {
  const float b = z + 0.3f;
  const FighterVertex v[4] = {{1, 0, 0.3f, -1, x - 0.3f, y + 1.4f, b},
                              {1, 0, 0.3f, -1, x + 0.3f, y + 1.4f, b},
                              {1, -0.5f, 0.3f, -1, x - 0.3f, y, b},
                              {1, 0.5f, 0.3f, -1, x + 0.3f, y, b}};
  command(GE_CMD_LIGHTING_ON, 1);
  ge_scene_draw(&w, GE_PRIM_TRIANGLE_STRIP, VERTEX_FIGHTER, v, 4, sizeof v);
}

static void lights(void) {
  command(GE_CMD_LIGHT0_ON, 1);
  command(GE_CMD_LIGHT0_TYPE, 0); /* directional, diffuse */
  ge_list_float(&w, GE_CMD_LIGHT0_POSITION_X, LOOK_LIGHT_X);
  ge_list_float(&w, GE_CMD_LIGHT0_POSITION_X + 1, LOOK_LIGHT_Y);
  ge_list_float(&w, GE_CMD_LIGHT0_POSITION_X + 2, LOOK_LIGHT_Z);
  command(GE_CMD_LIGHT0_AMBIENT_COLOUR + 1, 0xC0C0C0); /* its diffuse colour */
  command(GE_CMD_AMBIENT_COLOUR, 0x303030);
  command(GE_CMD_AMBIENT_ALPHA, 0xFF);
  command(GE_CMD_MATERIAL_UPDATE, 0);
  command(GE_CMD_MATERIAL_AMBIENT, 0x6080C0);
  command(GE_CMD_MATERIAL_ALPHA, 0xFF);
  command(GE_CMD_MATERIAL_DIFFUSE, 0x6080C0);
  command(GE_CMD_MATERIAL_EMISSIVE, 0);
}

void test_main(void) {
  place_fighter(0, LOOK_FIGHTER0_X, 0, LOOK_FIGHTER_Z);
  place_fighter(1, LOOK_FIGHTER1_X, LOOK_FIGHTER1_Y, LOOK_FIGHTER_Z);
  store_word(LOOK_STAGE_WORD, LOOK_STAGE);
  ge_list_begin(&w, list, sizeof list / sizeof list[0]);
  command(GE_CMD_FRAMEBUFFER_FORMAT, 1);
  command(GE_CMD_FRAMEBUFFER_ADDRESS, LOOK_FRAMEBUFFER & 0xFFFFFF);
  command(GE_CMD_FRAMEBUFFER_WIDTH, LOOK_STRIDE);
  command(GE_CMD_DEPTH_BUFFER_ADDRESS, LOOK_DEPTH_BUFFER & 0xFFFFFF);
  command(GE_CMD_DEPTH_BUFFER_WIDTH, LOOK_STRIDE);
  command(GE_CMD_SCISSOR_TOP_LEFT, 0);
  command(GE_CMD_SCISSOR_BOTTOM_RIGHT, 479 | 271 << 10);
  command(GE_CMD_SHADE_MODEL, 1);
  command(GE_CMD_CULLING_ON, 0);
  command(GE_CMD_CLEAR_MODE, 1 | 0x700);
  const StageVertex clear[2] = {{0xFF402818u, 0, 0, 0}, {0xFF402818u, 480, 272, 0}};
  ge_scene_draw(&w, GE_PRIM_RECTANGLES, VERTEX_CLEAR, clear, 2, sizeof clear);
  command(GE_CMD_CLEAR_MODE, 0);
  command(GE_CMD_DEPTH_TEST_ON, 1);
  command(GE_CMD_DEPTH_TEST, 1); /* always */
  command(GE_CMD_DEPTH_WRITE_OFF, 0);
  camera();
  lights();
  stage();
  fighter(LOOK_FIGHTER0_X, 0, LOOK_FIGHTER_Z);
  fighter(LOOK_FIGHTER1_X, LOOK_FIGHTER1_Y, LOOK_FIGHTER_Z);
  ge_list_finish_and_end(&w, 0);
  result_put((unsigned)w.overflow);
  const int id = sceGeListEnQueue(list, 0, -1, 0);
  sceGeListSync(id, GE_SYNC_WAIT);
  result_put((unsigned)sceDisplaySetFrameBuf((void*)LOOK_FRAMEBUFFER, LOOK_STRIDE, 1, 1));
}
