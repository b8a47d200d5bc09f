/* The graphics library's render state as list commands (sdk/gu.h). */
#include "gu_context.h"

/* The enable command of each state; 0 for the scissor test, which sets the box instead. */
static const uint8_t kStateCommands[GU_STATE_COUNT] = {
    GE_CMD_ALPHA_TEST_ON,   GE_CMD_DEPTH_TEST_ON,    0,
    GE_CMD_STENCIL_TEST_ON, GE_CMD_BLENDING_ON,      GE_CMD_CULLING_ON,
    GE_CMD_DITHER_ON,       GE_CMD_FOG_ON,           GE_CMD_DEPTH_CLIP_ON,
    GE_CMD_TEXTURING_ON,    GE_CMD_LIGHTING_ON,      GE_CMD_LIGHT0_ON,
    GE_CMD_LIGHT0_ON + 1,   GE_CMD_LIGHT0_ON + 2,    GE_CMD_LIGHT0_ON + 3,
    GE_CMD_ANTIALIAS_ON,    GE_CMD_PATCH_CULLING_ON, GE_CMD_COLOUR_TEST_ON,
    GE_CMD_LOGIC_OP_ON,     GE_CMD_REVERSE_NORMALS,  GE_CMD_PATCH_FACING};

/* The largest box the scissor registers hold. */
enum { kScissorMax = 1023 };

/* Both corners are inclusive and hold 10 bits a coordinate, y above x: right 479 and bottom 271
   give 271 x 1024 + 479 = 277983. */
static void scissor_box(int left, int top, int right, int bottom) {
  gu_command(GE_CMD_SCISSOR_TOP_LEFT, (uint32_t)(top & 0x3FF) << 10 | (uint32_t)(left & 0x3FF));
  gu_command(GE_CMD_SCISSOR_BOTTOM_RIGHT,
             (uint32_t)(bottom & 0x3FF) << 10 | (uint32_t)(right & 0x3FF));
}

/* Records the state's bit and writes its command. The bits let a caller save the states with
   gu_enabled_states and put them back later. */
static void set_state(int state, int on) {
  if (state < 0 || state >= GU_STATE_COUNT) return;
  if (on) {
    gu_context.states |= 1u << state;
  } else {
    gu_context.states &= ~(1u << state);
  }
  if (state == GU_SCISSOR_TEST) {
    const int* box = gu_context.scissor;
    if (on) {
      scissor_box(box[0], box[1], box[2], box[3]);
    } else {
      /* The scissor test has no switch, so off means a box as large as the registers allow; the
         caller's box stays in the context for the next enable. */
      scissor_box(0, 0, kScissorMax, kScissorMax);
    }
    return;
  }
  gu_command(kStateCommands[state], on ? 1u : 0u);
}

void gu_enable(int state) { set_state(state, 1); }

void gu_disable(int state) { set_state(state, 0); }

uint32_t gu_enabled_states(void) { return gu_context.states; }

void gu_set_enabled_states(uint32_t states) {
  /* Sends every state, changed or not, so the GE matches the bits whatever it held before. */
  for (int state = 0; state < GU_STATE_COUNT; ++state) set_state(state, (int)(states >> state) & 1);
}

void gu_dither(const int matrix[16]) {
  for (int row = 0; row < 4; ++row) {
    uint32_t word = 0;
    for (int column = 0; column < 4; ++column) {
      /* Four bits a cell, the first column lowest: the row 0, 8, 2, 10 becomes 0xA280. A negative
         cell keeps its two's complement bits, so -4 is stored as 0xC. */
      word |= (uint32_t)(matrix[row * 4 + column] & 0xF) << (column * 4);
    }
    gu_command(GE_CMD_DITHER_ROW0 + (unsigned)row, word);
  }
}

void gu_offset(unsigned x, unsigned y) {
  /* The registers hold sixteenths of a pixel: 1808 is sent as 28928. */
  gu_command(GE_CMD_SCREEN_OFFSET_X, x << 4);
  gu_command(GE_CMD_SCREEN_OFFSET_Y, y << 4);
}

/* Keeps the box for later enables and sends it at once, whatever the state bit says. The far
   corner is inclusive: 480 x 272 at 0, 0 ends at 479, 271. */
void gu_scissor(int x, int y, int width, int height) {
  int* box = gu_context.scissor;
  box[0] = x;
  box[1] = y;
  box[2] = x + width - 1;
  box[3] = y + height - 1;
  scissor_box(box[0], box[1], box[2], box[3]);
}

void gu_viewport(int centre_x, int centre_y, int width, int height) {
  GeListWriter* writer = &gu_context.writer;
  ge_list_float(writer, GE_CMD_VIEWPORT_SCALE_X, (float)(width / 2));
  /* Negative because screen y runs down while clip space y runs up: a height of 272 gives -136. */
  ge_list_float(writer, GE_CMD_VIEWPORT_SCALE_X + 1, (float)(-height / 2));
  ge_list_float(writer, GE_CMD_VIEWPORT_CENTRE_X, (float)centre_x);
  ge_list_float(writer, GE_CMD_VIEWPORT_CENTRE_X + 1, (float)centre_y);
}

/* Near may be greater than far, which turns depth round: 65535 and 0 give a scale of -32767.5 and
   a centre of 32767.5. */
void gu_depth_range(int near_z, int far_z) {
  GeListWriter* writer = &gu_context.writer;
  ge_list_float(writer, GE_CMD_VIEWPORT_SCALE_X + 2, (float)(far_z - near_z) / 2.0f);
  ge_list_float(writer, GE_CMD_VIEWPORT_CENTRE_X + 2, (float)(far_z + near_z) / 2.0f);
  /* The range registers need the smaller value first, whichever end is near. */
  const int low = near_z < far_z ? near_z : far_z;
  const int high = near_z < far_z ? far_z : near_z;
  gu_command(GE_CMD_DEPTH_RANGE_MIN, (uint32_t)low);
  gu_command(GE_CMD_DEPTH_RANGE_MAX, (uint32_t)high);
}

/* Packs source in bits 0 to 3, destination in 4 to 7 and the operation from bit 8: operation 0,
   source 2 and destination 3 give 0x32. */
void gu_blend(int op, int source, int destination, uint32_t fixed_a, uint32_t fixed_b) {
  gu_command(GE_CMD_BLEND,
             (uint32_t)op << 8 | (uint32_t)(destination & 0xF) << 4 | (uint32_t)(source & 0xF));
  gu_command(GE_CMD_BLEND_FIXED_A, fixed_a);
  gu_command(GE_CMD_BLEND_FIXED_B, fixed_b);
}

void gu_depth_func(int function) { gu_command(GE_CMD_DEPTH_TEST, (uint32_t)function); }

/* The argument is inverted against what a mask often means: nonzero stops depth writes. */
void gu_depth_mask(int no_writes) { gu_command(GE_CMD_DEPTH_WRITE_OFF, no_writes != 0); }

/* The function sits in the low byte, the reference above it and the mask on top. */
void gu_alpha_func(int function, int reference, int mask) {
  gu_command(GE_CMD_ALPHA_TEST, (uint32_t)(mask & 0xFF) << 16 | (uint32_t)(reference & 0xFF) << 8 |
                                    (uint32_t)function);
}

void gu_color_func(int function, uint32_t reference, uint32_t mask) {
  gu_command(GE_CMD_COLOUR_TEST_FUNCTION, (uint32_t)function & 3u);
  gu_command(GE_CMD_COLOUR_TEST_REFERENCE, reference);
  gu_command(GE_CMD_COLOUR_TEST_MASK, mask);
}

void gu_shade_model(int mode) { gu_command(GE_CMD_SHADE_MODEL, (uint32_t)mode); }

void gu_front_face(int order) { gu_command(GE_CMD_CULL_FACE, (uint32_t)order); }

void gu_color_material(int components) { gu_command(GE_CMD_MATERIAL_UPDATE, (uint32_t)components); }

/* The count of mip levels goes from bit 16, the swizzle flag in bit 0. */
void gu_tex_mode(int format, int mip_levels, int swizzled) {
  gu_command(GE_CMD_TEXTURE_MODE, (uint32_t)mip_levels << 16 | (swizzled != 0));
  gu_command(GE_CMD_TEXTURE_FORMAT, (uint32_t)format);
}

/* The exponent of the smallest power of two that holds the size, at most 9 (512): 100 and 128 both
   give 7, and 1 gives 0. */
static uint32_t log2_size(int size) {
  uint32_t power = 0;
  while (power < 9 && (1 << power) < size) ++power;
  return power;
}

enum { kTextureLevels = 8 };

/* Sets one mip level and ignores levels outside 0 to 7. It does not flush the texture cache, which
   gu_tex_image does. */
void gu_tex_level(int level, const void* texels, int width, int height, int buffer_width) {
  if (level < 0 || level >= kTextureLevels) return;
  const unsigned i = (unsigned)level;
  const uint32_t address = ge_address(texels);
  gu_command(GE_CMD_TEXTURE_ADDRESS0 + i, address & 0xFFFFFFu);
  /* The address's bits 24 to 27 travel with the buffer width, so the two commands belong together. */
  gu_command(GE_CMD_TEXTURE_WIDTH0 + i,
             ((address >> 8) & 0x0F0000u) | ((uint32_t)buffer_width & 0xFFFFu));
  /* Height goes in the high byte: 128 x 64 becomes 0x607. */
  gu_command(GE_CMD_TEXTURE_SIZE0 + i, log2_size(height) << 8 | log2_size(width));
}

void gu_tex_image(const void* texels, int width, int height, int buffer_width) {
  gu_tex_level(0, texels, width, height, buffer_width);
  /* The GE could otherwise go on drawing with cached texels of the previous image. */
  gu_tex_flush();
}

void gu_tex_scale(float u, float v) {
  ge_list_float(&gu_context.writer, GE_CMD_TEXTURE_SCALE_U, u);
  ge_list_float(&gu_context.writer, GE_CMD_TEXTURE_SCALE_U + 1, v);
}

void gu_tex_offset(float u, float v) {
  ge_list_float(&gu_context.writer, GE_CMD_TEXTURE_OFFSET_U, u);
  ge_list_float(&gu_context.writer, GE_CMD_TEXTURE_OFFSET_U + 1, v);
}

void gu_clut_mode(int format, int shift, int mask, int start) {
  gu_command(GE_CMD_CLUT_FORMAT, ((uint32_t)start & 0x1Fu) << 16 | ((uint32_t)mask & 0xFFu) << 8 |
                                     ((uint32_t)shift & 0x1Fu) << 2 | ((uint32_t)format & 3u));
}

void gu_clut_load(int blocks, const void* colours) {
  const uint32_t address = ge_address(colours);
  gu_command(GE_CMD_CLUT_ADDRESS, address & 0xFFFFFFu);
  gu_command(GE_CMD_CLUT_ADDRESS_UPPER, (address >> 8) & 0x0F0000u);
  /* Comes last, since it reads the colours from the address the two commands above have set. */
  gu_command(GE_CMD_CLUT_LOAD, (uint32_t)blocks & 0x3Fu);
}

/* The primitive command starts the drawing, so the type and addresses go first. A null pointer
   sends no address, and the GE goes on from the one it holds. */
void gu_draw_array(int primitive, uint32_t vertex_type, int count, const void* indices,
                   const void* vertices) {
  GeListWriter* writer = &gu_context.writer;
  ge_list_vertex_type(writer, vertex_type);
  if (indices != 0) ge_list_address(writer, GE_CMD_INDEX_ADDRESS, ge_address(indices));
  if (vertices != 0) ge_list_address(writer, GE_CMD_VERTEX_ADDRESS, ge_address(vertices));
  ge_list_primitive(writer, (unsigned)primitive, (unsigned)count);
}

void gu_draw_array_n(int primitive, uint32_t vertex_type, int count, int repeats,
                     const void* indices, const void* vertices) {
  if (repeats <= 0) return;
  gu_draw_array(primitive, vertex_type, count, indices, vertices);
  /* Only the primitive repeats: the GE has moved its address past what it drew, so each repeat
     takes the next `count` vertices, or indices when the draw is indexed. */
  for (int i = 1; i < repeats; ++i) ge_list_primitive(&gu_context.writer, (unsigned)primitive, (unsigned)count);
}

/* The minifying filter takes the low byte, the magnifying one the next. */
void gu_tex_filter(int minifying, int magnifying) {
  gu_command(GE_CMD_TEXTURE_FILTER, (uint32_t)magnifying << 8 | (uint32_t)minifying);
}

void gu_tex_func(int function, int component) {
  gu_command(GE_CMD_TEXTURE_FUNCTION, (uint32_t)component << 8 | (uint32_t)function);
}

void gu_tex_wrap(int u, int v) { gu_command(GE_CMD_TEXTURE_WRAP, (uint32_t)v << 8 | (uint32_t)u); }

void gu_tex_env_color(uint32_t colour) { gu_command(GE_CMD_TEXTURE_ENV_COLOUR, colour & 0xFFFFFFu); }

/* Needed also when texels change in place at an address already in use. */
void gu_tex_flush(void) { gu_command(GE_CMD_TEXTURE_FLUSH, 0); }

void gu_patch_divide(int s, int t) {
  gu_command(GE_CMD_PATCH_DIVISION, (uint32_t)(t & 0xFF) << 8 | (uint32_t)(s & 0xFF));
}

void gu_fog(float near_z, float far_z, uint32_t colour) {
  const float span = far_z - near_z;
  ge_list_float(&gu_context.writer, GE_CMD_FOG_END, far_z);
  /* The GE multiplies by this, so it takes the reciprocal: near 10 and far 110 give 0.01. An empty
     range sends 0 and avoids the division. */
  ge_list_float(&gu_context.writer, GE_CMD_FOG_RANGE, span != 0.0f ? 1.0f / span : 0.0f);
  gu_command(GE_CMD_FOG_COLOUR, colour & 0xFFFFFFu);
}

/* Only stored, as are the clear depth and stencil; gu_clear reads them when it builds its sprite. */
void gu_clear_color(uint32_t colour) { gu_context.clear_colour = colour; }

void gu_clear_depth(unsigned depth) { gu_context.clear_depth = depth; }

void gu_clear_stencil(unsigned stencil) { gu_context.clear_stencil = stencil; }

/* A clear sprite's corner: colour, then position (through mode). */
typedef struct ClearVertex {
  uint32_t colour;
  int16_t x, y;
  uint16_t z;
  /* Brings the vertex to 12 bytes, the step the GE takes because the colour needs 4-byte
     alignment. */
  int16_t pad;
} ClearVertex;

enum { kClearVertexType = GE_VERTEX_COLOUR_8888 | GE_VERTEX_POSITION_16 | GE_VERTEX_THROUGH };

/* Clears by drawing one screen-sized sprite in clear mode, with the corners stored in the list
   itself. */
void gu_clear(int which) {
  const GuContext* gu = &gu_context;
  ClearVertex* corners = (ClearVertex*)ge_list_data(&gu_context.writer, 2 * sizeof(ClearVertex));
  /* Nothing else has been written yet, so a full list leaves the GE's mode alone. */
  if (corners == 0) return;
  /* The stencil value is written through the colour's alpha. */
  uint32_t colour = gu->clear_colour;
  if (which & GU_CLEAR_STENCIL) colour = (colour & 0xFFFFFFu) | (gu->clear_stencil & 0xFFu) << 24;
  const ClearVertex from = {colour, 0, 0, (uint16_t)gu->clear_depth, 0};
  const ClearVertex to = {colour, GU_SCREEN_WIDTH, GU_SCREEN_HEIGHT, (uint16_t)gu->clear_depth, 0};
  corners[0] = from;
  corners[1] = to;
  /* Bit 0 turns clear mode on; bits 8 to 10 choose what is cleared. */
  gu_command(GE_CMD_CLEAR_MODE, (uint32_t)(which & 7) << 8 | 1u);
  ge_list_vertex_type(&gu_context.writer, kClearVertexType);
  ge_list_address(&gu_context.writer, GE_CMD_VERTEX_ADDRESS, ge_address(corners));
  ge_list_primitive(&gu_context.writer, GE_PRIM_RECTANGLES, 2);
  /* Leaves clear mode, or the draws that follow would be taken as clears. */
  gu_command(GE_CMD_CLEAR_MODE, 0);
}
