/* The menus scene (see menus_scene.h): a still picture shown frame after frame with a frame's
   wait between, while the title menu's record shows each phase's popup. */
#include "menus_scene.h"
#include "ge_scene_draw.h"
#include "guest_test.h"
#include "sdk/ge.h"
#include "sdk/ge_list.h"
#include "talvok_guest_addresses.h"

int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);
int sceKernelDelayThread(unsigned microseconds);

typedef struct {
  uint32_t colour;
  float x, y, z;
} Vertex;

/* Vertex has to keep its field order, the colour word before the three floats, because this type
   word tells the GE how to read each vertex. */
#define VERTEX_2D ((7u << 2) | (3u << 7) | (1u << 23))

/* One list and one writer serve all frames; draw_picture can refill them because it waits for the
   previous list before it returns. */
static uint32_t list[1024];
static GeListWriter w;
/* Nine words, so that the type word at index 8 (byte 32) is the last one. */
static uint32_t title_record[9];
static uint32_t title_block[512];

static void command(unsigned c, uint32_t argument) { ge_list_command(&w, c, argument); }

/* The two vertices are opposite corners: rect(300, 80, 56, 120) sends (300, 80) and (356, 200). */
static void rect(int x, int y, int width, int height, uint32_t colour) {
  const Vertex v[2] = {{colour, (float)x, (float)y, 0}, {colour, (float)(x + width), (float)(y + height), 0}};
  ge_scene_draw(&w, GE_PRIM_RECTANGLES, VERTEX_2D, v, 2, sizeof v);
}

static void draw_picture(void) {
  ge_list_begin(&w, list, sizeof list / sizeof list[0]);
  command(GE_CMD_FRAMEBUFFER_FORMAT, 3);
  command(GE_CMD_FRAMEBUFFER_ADDRESS, MENUS_SCENE_BUFFER & 0xFFFFFF);
  command(GE_CMD_FRAMEBUFFER_WIDTH, MENUS_SCENE_STRIDE);
  command(GE_CMD_SCISSOR_TOP_LEFT, 0);
  /* The scissor's corner is the last pixel inside, hence the - 1: 479 | 271 << 10. */
  command(GE_CMD_SCISSOR_BOTTOM_RIGHT, (MENUS_SCENE_WIDTH - 1) | (MENUS_SCENE_HEIGHT - 1) << 10);
  command(GE_CMD_SHADE_MODEL, 0);
  command(GE_CMD_TEXTURING_ON, 0);
  command(GE_CMD_CULLING_ON, 0);
  command(GE_CMD_DEPTH_TEST_ON, 0);
  command(GE_CMD_BLENDING_ON, 0);
  command(GE_CMD_CLEAR_MODE, 1 | 0x300);
  rect(0, 0, MENUS_SCENE_WIDTH, MENUS_SCENE_HEIGHT, MENUS_SCENE_BACKGROUND);
  command(GE_CMD_CLEAR_MODE, 0);
  rect(0, MENUS_SCENE_FLOOR_Y, MENUS_SCENE_WIDTH, MENUS_SCENE_HEIGHT - MENUS_SCENE_FLOOR_Y, MENUS_SCENE_FLOOR_COLOUR);
  rect(120, 90, 50, 110, MENUS_SCENE_LEFT_COLOUR);
  rect(300, 80, 56, 120, MENUS_SCENE_RIGHT_COLOUR);
  ge_list_finish_and_end(&w, 1);
  /* Reported before the list is queued, so each frame adds two results: the overflow flag, then
     the sync's return value. */
  result_put((unsigned)w.overflow);
  /* The stall address is the end of the written commands, so the GE can run the whole list at
     once. */
  const int id = sceGeListEnQueue(list, w.next, -1, 0);
  result_put((unsigned)sceGeListSync(id, GE_SYNC_WAIT));
}

/* The title menu's record showing phase p's popup; past the phases no popup is open. */
static void show_popup(int p) {
  /* The block is indexed in words, so 0x70 is byte 0x1C0. Phase 2 gives kind 8 with cursor 2,
     phase 3 kind 7 with cursor 0, and phase 4 zeroes all four words. */
  title_record[8] = MENUS_SCENE_TITLE_MENU_TYPE;
  title_record[7] = (uint32_t)title_block;
  const int open = p < MENUS_SCENE_PHASES;
  title_block[0x70] = open ? MENUS_SCENE_POPUP_OPEN : 0;
  title_block[0x7C] = open ? MENUS_SCENE_POPUP_SHOWN : 0;
  title_block[0x72] = open ? MENUS_SCENE_POPUP_KIND(p) : 0;
  title_block[0x21] = open ? MENUS_SCENE_POPUP_CURSOR(p) : 0;
  *(volatile uint32_t*)TALVOK_GUEST_CURRENT_SCREEN = (uint32_t)title_record;
}

void test_main(void) {
  /* 4 * 30 + 10 = 130 frames: frames 0 to 119 give phases 0 to 3, and 120 to 129 give 4, which
     closes the popup. */
  const int frames = MENUS_SCENE_PHASES * MENUS_SCENE_PHASE_FRAMES + MENUS_SCENE_TAIL_FRAMES;
  for (int n = 0; n < frames; ++n) {
    show_popup(n / MENUS_SCENE_PHASE_FRAMES);
    draw_picture();
    sceDisplaySetFrameBuf((void*)MENUS_SCENE_BUFFER, MENUS_SCENE_STRIDE, 3, 1);
    sceKernelDelayThread(MENUS_SCENE_FRAME_US);
  }
  sceGeDrawSync(GE_SYNC_WAIT);
}
