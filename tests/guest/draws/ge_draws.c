/* One display list of 3D and 2D draws for the GE's draw list: matrix uploads, an indexed lit
   skinned strip, a fan, through-mode rectangles, a triangle across the near plane and a culled
   one. It reports where the vertex and index addresses must end. */
#include "ge_draws.h"
#include "guest_test.h"
#include "sdk/ge.h"
#include "sdk/ge_list.h"

/* Commands, vertices and indices share these 2048 words, since data() takes its space from the
   same writer. */
static uint32_t list[2048];
/* Every helper below appends through this one writer, so test_main must call ge_list_begin first,
   and the order of the calls is the order in the list. */
static GeListWriter w;

static void command(unsigned c, uint32_t argument) { ge_list_command(&w, c, argument); }

/* Writes values to commands with consecutive numbers: three floats from GE_CMD_VIEWPORT_SCALE_X go
   to that command and the two after it. */
static void floats(unsigned first, const float* values, unsigned count) {
  for (unsigned i = 0; i < count; ++i) ge_list_float(&w, first + i, values[i]);
}

/* Copies `bytes` of vertices (or indices) into the list; returns their guest address. */
static uint32_t data(const void* from, unsigned bytes) {
  unsigned char* to = (unsigned char*)ge_list_data(&w, bytes);
  for (unsigned i = 0; i < bytes; ++i) to[i] = ((const unsigned char*)from)[i];
  return ge_address(to);
}

/* Copies the vertices into the list, then sets address and type before the primitive that uses
   them. Returns the address just past the last vertex, where the GE's vertex address must stand
   after the draw: three vertices of 12 bytes give `at` + 36. */
static uint32_t draw(unsigned primitive, uint32_t type, const void* vertices, unsigned count, unsigned size) {
  const uint32_t at = data(vertices, count * size);
  ge_list_address(&w, GE_CMD_VERTEX_ADDRESS, at);
  ge_list_vertex_type(&w, type);
  ge_list_primitive(&w, primitive, count);
  return at + count * size;
}

static void targets_and_viewport(void) {
  command(GE_CMD_FRAMEBUFFER_ADDRESS, 0);
  command(GE_CMD_FRAMEBUFFER_WIDTH, GE_DRAWS_FRAMEBUFFER_WIDTH);
  command(GE_CMD_FRAMEBUFFER_FORMAT, 3);
  command(GE_CMD_DEPTH_BUFFER_ADDRESS, GE_DRAWS_DEPTH_ADDRESS);
  command(GE_CMD_DEPTH_BUFFER_WIDTH, GE_DRAWS_FRAMEBUFFER_WIDTH);
  command(GE_CMD_SCISSOR_TOP_LEFT, 0);
  /* The corner is inclusive, with x in the low ten bits and y above them: 479 and 271 cover 480 by
     272 pixels. */
  command(GE_CMD_SCISSOR_BOTTOM_RIGHT, 479 | 271 << 10);
  floats(GE_CMD_VIEWPORT_SCALE_X, ge_draws_viewport_scale, 3);
  floats(GE_CMD_VIEWPORT_CENTRE_X, ge_draws_viewport_centre, 3);
  command(GE_CMD_SCREEN_OFFSET_X, ge_draws_screen_offset[0]);
  command(GE_CMD_SCREEN_OFFSET_Y, ge_draws_screen_offset[1]);
  command(GE_CMD_DEPTH_TEST_ON, 1);
}

static void matrices(void) {
  ge_list_matrix(&w, GE_CMD_WORLD_MATRIX_INDEX, ge_draws_world, 12);
  ge_list_matrix(&w, GE_CMD_VIEW_MATRIX_INDEX, ge_draws_view, 12);
  ge_list_matrix(&w, GE_CMD_PROJECTION_MATRIX_INDEX, ge_draws_projection, 16);
  /* The two bones lie next to each other in the array, so one upload of 24 floats carries both
     12-float matrices. */
  ge_list_matrix(&w, GE_CMD_BONE_MATRIX_INDEX, &ge_draws_bones[0][0], 24);
}

static void lights(void) {
  command(GE_CMD_LIGHTING_ON, 1);
  command(GE_CMD_LIGHT0_ON, 1);
  command(GE_CMD_LIGHT0_ON + 1, 1);
  command(GE_CMD_LIGHT0_TYPE, 0);
  /* Light 1 is the point light; light 0 above is directional. */
  command(GE_CMD_LIGHT0_TYPE + 1, 1 << 8);
  floats(GE_CMD_LIGHT0_POSITION_X, ge_draws_light_direction, 3);
  floats(GE_CMD_LIGHT0_POSITION_X + 3, ge_draws_point_light, 3);
  /* The offset of 3 skips light 0's attenuation, which a directional light has no use for. */
  floats(GE_CMD_LIGHT0_ATTENUATION_0 + 3, ge_draws_point_attenuation, 3);
  for (unsigned i = 0; i < 2; ++i) {
    /* Each light has three colour commands in a row, hence the step of 3. The first two are
       written here, ambient and diffuse. */
    command(GE_CMD_LIGHT0_AMBIENT_COLOUR + 3 * i, ge_draws_light_ambient[i]);
    command(GE_CMD_LIGHT0_AMBIENT_COLOUR + 3 * i + 1, ge_draws_light_diffuse[i]);
  }
  command(GE_CMD_MATERIAL_UPDATE, 0);
  command(GE_CMD_MATERIAL_EMISSIVE, ge_draws_material_emissive);
  command(GE_CMD_MATERIAL_AMBIENT, ge_draws_material_ambient);
  command(GE_CMD_MATERIAL_ALPHA, ge_draws_material_alpha);
  command(GE_CMD_MATERIAL_DIFFUSE, ge_draws_material_diffuse);
  command(GE_CMD_AMBIENT_COLOUR, ge_draws_ambient_light);
  command(GE_CMD_AMBIENT_ALPHA, ge_draws_ambient_alpha);
}

void test_main(void) {
  ge_list_begin(&w, list, 2048);
  targets_and_viewport();
  matrices();
  lights();

  const uint32_t indices = data(ge_draws_strip_indices, sizeof ge_draws_strip_indices);
  ge_list_address(&w, GE_CMD_INDEX_ADDRESS, indices);
  /* The strip can't go through draw(), which uses one count for both the copy and the primitive:
     here 5 vertices are copied but 6 indices are drawn. */
  const uint32_t strip = data(ge_draws_strip, sizeof ge_draws_strip);
  ge_list_address(&w, GE_CMD_VERTEX_ADDRESS, strip);
  ge_list_vertex_type(&w, GE_DRAWS_STRIP_TYPE);
  ge_list_primitive(&w, GE_PRIM_TRIANGLE_STRIP, GE_DRAWS_STRIP_INDICES);

  /* From here on colours come from the vertices, or from the material ambient where a vertex has
     none. */
  command(GE_CMD_LIGHTING_ON, 0);
  draw(GE_PRIM_TRIANGLE_FAN, GE_DRAWS_FAN_TYPE, ge_draws_fan, GE_DRAWS_FAN_VERTICES, sizeof ge_draws_fan[0]);
  draw(GE_PRIM_RECTANGLES, GE_DRAWS_RECTANGLE_TYPE, ge_draws_rectangles, GE_DRAWS_RECTANGLE_VERTICES,
       sizeof ge_draws_rectangles[0]);
  draw(GE_PRIM_TRIANGLES, GE_DRAWS_TRIANGLE_TYPE, ge_draws_near_triangle, 3, 12);
  /* Culling comes on just before the last draw, so the near-plane triangle above is kept whichever
     way it winds. */
  command(GE_CMD_CULLING_ON, 1);
  command(GE_CMD_CULL_FACE, 1);
  const uint32_t vertices_end =
      draw(GE_PRIM_TRIANGLES, GE_DRAWS_TRIANGLE_TYPE, ge_draws_culled_triangle, 3, 12);
  ge_list_finish_and_end(&w, 0);

  /* The test reads these words by position: overflow flag, index end, vertex end, enqueue answer,
     sync answer. */
  result_put((unsigned)w.overflow);
  result_put(indices + sizeof ge_draws_strip_indices);
  result_put(vertices_end);
  const int id = sceGeListEnQueue(list, 0, -1, 0);
  /* Any valid list id is reported as 0, so the test needn't know which id was given; a failure
     keeps its error code. */
  result_put(id >= 0 ? 0 : (unsigned)id);
  result_put((unsigned)sceGeDrawSync(GE_SYNC_WAIT));
}
