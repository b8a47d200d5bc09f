/* The mesh pack's scene, MESH_FRAMES frames: a textured stage quad, then a lit two-strip arm
   skinned on two shared bones (the upper arm still, the forearm turning more each frame, the
   forearm drawn last) with a skinned effect fan without normals drawn between its strips. Each
   frame ends with sceDisplaySetFrameBuf. */
#include "ge_scene_draw.h"
#include "ge_scene_texture.h"
#include "guest_test.h"
#include "mesh_scene.h"
#include "sdk/ge.h"
#include "sdk/ge_list.h"

int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);

/* One list buffer serves all the frames, so a frame must be finished before the next one is
   written over it. */
static uint32_t list[8192];
/* The writer all the helpers below append to; the order of their calls is the order of drawing. */
static GeListWriter w;
/* The GE takes texture addresses in steps of 16 bytes, hence the alignment. */
static uint32_t stage_texture[16 * 16] __attribute__((aligned(16)));

static void command(unsigned c, uint32_t argument) { ge_list_command(&w, c, argument); }

/* The vertices and 16-bit indices of an arm part, drawn as a strip by index. */
static void arm_part(float x0, unsigned bone) {
  /* Eight vertices of 32 bytes and eight 2-byte indices: 272 bytes for a part. Without room for
     both, the part is left out of the frame. */
  MeshArmVertex* v = (MeshArmVertex*)ge_list_data(&w, sizeof(MeshArmVertex) * MESH_ARM_VERTICES);
  uint16_t* index = (uint16_t*)ge_list_data(&w, 2 * MESH_ARM_VERTICES);
  if (v == 0 || index == 0) return;
  for (unsigned i = 0; i < MESH_ARM_VERTICES; ++i) {
    v[i] = mesh_arm_vertex(i, x0, bone);
    index[i] = (uint16_t)i;
  }
  /* Set for each part because this state lasts from draw to draw, and the stage and the fan both
     turn lighting off. */
  command(GE_CMD_LIGHTING_ON, 1);
  command(GE_CMD_TEXTURING_ON, 0);
  ge_list_command(&w, GE_CMD_VERTEX_TYPE, MESH_ARM_TYPE);
  ge_list_address(&w, GE_CMD_VERTEX_ADDRESS, ge_address(v));
  ge_list_address(&w, GE_CMD_INDEX_ADDRESS, ge_address(index));
  /* The primitive type goes above bit 16 and the index count below it; 8 indices make a strip of 6
     triangles. */
  ge_list_command(&w, GE_CMD_PRIMITIVE, (GE_PRIM_TRIANGLE_STRIP << 16) | MESH_ARM_VERTICES);
}

static void stage_quad(void) {
  MeshStageVertex v[4];
  for (unsigned i = 0; i < 4; ++i) v[i] = mesh_stage_vertex(i);
  command(GE_CMD_LIGHTING_ON, 0);
  command(GE_CMD_TEXTURING_ON, 1);
  command(GE_CMD_TEXTURE_FUNCTION, 0 | 1 << 8);
  command(GE_CMD_TEXTURE_WRAP, 0);
  ge_scene_texture(&w, stage_texture, 3, 16, 16, 16, 0);
  ge_scene_draw(&w, GE_PRIM_TRIANGLE_STRIP, MESH_STAGE_TYPE, v, 4, sizeof v);
}

/* These vertices carry no normal to light, so lighting goes off and the colour comes from the
   vertices. */
static void effect_fan(void) {
  MeshEffectVertex v[MESH_EFFECT_VERTICES];
  for (unsigned i = 0; i < MESH_EFFECT_VERTICES; ++i) v[i] = mesh_effect_vertex(i);
  command(GE_CMD_LIGHTING_ON, 0);
  command(GE_CMD_TEXTURING_ON, 0);
  ge_scene_draw(&w, GE_PRIM_TRIANGLE_FAN, MESH_EFFECT_TYPE, v, MESH_EFFECT_VERTICES, sizeof v);
}

/* With all three matrices identity, scene coordinates go straight to the viewport: pixel x = 240 +
   200x and y = 136 - 120y. The stage's corners at +-0.75 thus land at x 90 and 390, y 46 and 226. */
static void set_up_view(void) {
  static const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  static const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ge_list_matrix(&w, GE_CMD_WORLD_MATRIX_INDEX, identity, 12);
  ge_list_matrix(&w, GE_CMD_VIEW_MATRIX_INDEX, identity, 12);
  ge_list_matrix(&w, GE_CMD_PROJECTION_MATRIX_INDEX, projection, 16);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X, 200);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X + 1, -120);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X + 2, -32000);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X, 2048);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X + 1, 2048);
  ge_list_float(&w, GE_CMD_VIEWPORT_CENTRE_X + 2, 32000);
  /* The offset is in sixteenths of a pixel; it takes the viewport centre 2048 to the middle of the
     480 x 272 screen. */
  command(GE_CMD_SCREEN_OFFSET_X, (2048 - 240) * 16);
  command(GE_CMD_SCREEN_OFFSET_Y, (2048 - 136) * 16);
  ge_list_float(&w, GE_CMD_TEXTURE_SCALE_U, 1);
  ge_list_float(&w, GE_CMD_TEXTURE_SCALE_U + 1, 1);
  ge_list_float(&w, GE_CMD_TEXTURE_OFFSET_U, 0);
  ge_list_float(&w, GE_CMD_TEXTURE_OFFSET_U + 1, 0);
  command(GE_CMD_CULLING_ON, 0);
  /* Without a depth test, what is drawn later covers what is drawn earlier, whatever its z. */
  command(GE_CMD_DEPTH_TEST_ON, 0);
  /* One white light from the viewer, a dim ambient, an orange material. */
  command(GE_CMD_LIGHT0_ON, 1);
  command(GE_CMD_LIGHT0_TYPE, 0);
  /* Towards +z, so the arm's normals (0, +-0.6, 0.8) give 0.8 at every vertex. The forearm turns
     about z, which keeps that 0.8 in every frame. */
  ge_list_float(&w, GE_CMD_LIGHT0_POSITION_X, 0);
  ge_list_float(&w, GE_CMD_LIGHT0_POSITION_X + 1, 0);
  ge_list_float(&w, GE_CMD_LIGHT0_POSITION_X + 2, 1);
  command(GE_CMD_LIGHT0_AMBIENT_COLOUR + 1, 0xFFFFFF);
  /* The arm's vertices have no colour, so the material's own registers must supply it. Colours
     have red in the low byte: 0x2080E0 is red E0, green 80, blue 20. */
  command(GE_CMD_MATERIAL_UPDATE, 0);
  command(GE_CMD_MATERIAL_DIFFUSE, 0x2080E0);
  command(GE_CMD_MATERIAL_AMBIENT, 0xFFFFFF);
  command(GE_CMD_MATERIAL_ALPHA, 0xFF);
  command(GE_CMD_AMBIENT_COLOUR, 0x202020);
  command(GE_CMD_AMBIENT_ALPHA, 0xFF);
}

/* Bone 0 holds the upper arm still; bone 1 turns the forearm about the elbow at the origin. */
static void set_bones(unsigned frame) {
  float c, s;
  mesh_forearm_turn(frame, &c, &s);
  /* Twelve floats a bone: the images of the x, y and z axes, then the translation. In frame 1 (c
     0.96, s 0.28) the forearm point (0.375, 0) goes to (0.36, 0.105). */
  const float bones[24] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, c, s, 0, -s, c, 0, 0, 0, 1, 0, 0, 0};
  ge_list_matrix(&w, GE_CMD_BONE_MATRIX_INDEX, bones, 24);
}

/* Leaves two result words a frame: the list writer's overflow flag and what sceDisplaySetFrameBuf
   returned. */
void test_main(void) {
  for (unsigned y = 0; y < 16; ++y) {
    for (unsigned x = 0; x < 16; ++x) stage_texture[y * 16 + x] = mesh_stage_texel(x, y);
  }
  for (unsigned frame = 1; frame <= MESH_FRAMES; ++frame) {
    ge_list_begin(&w, list, sizeof list / sizeof list[0]);
    command(GE_CMD_FRAMEBUFFER_FORMAT, 1);
    /* A command's argument has 24 bits, so the address's top byte is masked off. */
    command(GE_CMD_FRAMEBUFFER_ADDRESS, MESH_FRAMEBUFFER & 0xFFFFFF);
    command(GE_CMD_FRAMEBUFFER_WIDTH, MESH_STRIDE);
    command(GE_CMD_DEPTH_BUFFER_WIDTH, 0);
    command(GE_CMD_SCISSOR_TOP_LEFT, 0);
    /* The corner is inclusive, with x in the low ten bits and y above them. */
    command(GE_CMD_SCISSOR_BOTTOM_RIGHT, 479 | 271 << 10);
    command(GE_CMD_SHADE_MODEL, 1);
    command(GE_CMD_CLEAR_MODE, 1 | 0x700);
    {
      typedef struct {
        uint32_t colour;
        float x, y, z;
      } Plain;
      /* Bit 23 of the type marks screen coordinates, so these corners are pixels and the rectangle
         covers the screen without the matrices, which are set later. */
      const Plain v[2] = {{0xFF201008u, 0, 0, 0}, {0xFF201008u, 480, 272, 0}};
      command(GE_CMD_TEXTURING_ON, 0);
      ge_scene_draw(&w, GE_PRIM_RECTANGLES, (7u << 2) | (3u << 7) | (1u << 23), v, 2, sizeof v);
    }
    /* Clear mode must end before the scene, or its draws would be treated as clears too. */
    command(GE_CMD_CLEAR_MODE, 0);
    set_up_view();
    set_bones(frame);
    stage_quad();
    arm_part(MESH_UPPER_X0, 0);
    effect_fan();
    arm_part(MESH_FORE_X0, 1);
    ge_list_finish_and_end(&w, 0);
    result_put((unsigned)w.overflow);
    const int id = sceGeListEnQueue(list, 0, -1, 0);
    /* Waits for the list to finish: the next frame rewrites the same buffer, and the picture
       should be complete before it is shown. */
    sceGeListSync(id, GE_SYNC_WAIT);
    result_put((unsigned)sceDisplaySetFrameBuf((void*)MESH_FRAMEBUFFER, MESH_STRIDE, 1, 1));
  }
}
