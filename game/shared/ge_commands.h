/* GE command numbers, primitive types and signal behaviours: the one list that the host's
   command executor, its test list builder and the game's display-list writer all use.
   A command word holds its number in bits 24 to 31 and a 24-bit argument in bits 0 to 23. */
#ifndef SHARED_GE_COMMANDS_H
#define SHARED_GE_COMMANDS_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum GeCommand {
  GE_CMD_NOP = 0,
  GE_CMD_VERTEX_ADDRESS = 1,
  GE_CMD_INDEX_ADDRESS = 2,
  GE_CMD_PRIMITIVE = 4,
  GE_CMD_BEZIER = 5,
  GE_CMD_SPLINE = 6,
  GE_CMD_BOUNDING_BOX = 7,
  GE_CMD_JUMP = 8,
  GE_CMD_CONDITIONAL_JUMP = 9,
  GE_CMD_CALL = 10,
  GE_CMD_RETURN = 11,
  GE_CMD_END = 12,
  GE_CMD_SIGNAL = 14,
  GE_CMD_FINISH = 15,
  GE_CMD_BASE = 16,
  GE_CMD_VERTEX_TYPE = 18,
  GE_CMD_OFFSET = 19,
  GE_CMD_ORIGIN = 20,
  GE_CMD_LIGHTING_ON = 23,
  GE_CMD_LIGHT0_ON = 24, /* 24 to 27: lights 0 to 3 */
  GE_CMD_DEPTH_CLIP_ON = 28,
  GE_CMD_CULLING_ON = 29,
  GE_CMD_TEXTURING_ON = 30,
  GE_CMD_FOG_ON = 31,
  GE_CMD_DITHER_ON = 32,
  GE_CMD_BLENDING_ON = 33,
  GE_CMD_ALPHA_TEST_ON = 34,
  GE_CMD_DEPTH_TEST_ON = 35,
  GE_CMD_STENCIL_TEST_ON = 36,
  GE_CMD_ANTIALIAS_ON = 37,
  GE_CMD_PATCH_CULLING_ON = 38,
  GE_CMD_COLOUR_TEST_ON = 39,
  GE_CMD_LOGIC_OP_ON = 40,
  GE_CMD_BONE_MATRIX_INDEX = 42,
  GE_CMD_BONE_MATRIX_DATA = 43,
  GE_CMD_MORPH_WEIGHT0 = 44, /* 44 to 51 */
  GE_CMD_PATCH_DIVISION = 54,
  GE_CMD_PATCH_FACING = 56,
  GE_CMD_WORLD_MATRIX_INDEX = 58,
  GE_CMD_WORLD_MATRIX_DATA = 59,
  GE_CMD_VIEW_MATRIX_INDEX = 60,
  GE_CMD_VIEW_MATRIX_DATA = 61,
  GE_CMD_PROJECTION_MATRIX_INDEX = 62,
  GE_CMD_PROJECTION_MATRIX_DATA = 63,
  GE_CMD_TEXGEN_MATRIX_INDEX = 64,
  GE_CMD_TEXGEN_MATRIX_DATA = 65,
  GE_CMD_VIEWPORT_SCALE_X = 66, /* 66 to 68: x, y, z; 69 to 71: the centres */
  GE_CMD_VIEWPORT_CENTRE_X = 69,
  GE_CMD_TEXTURE_SCALE_U = 72, /* 72, 73: scale u, v; 74, 75: offset u, v */
  GE_CMD_TEXTURE_OFFSET_U = 74,
  GE_CMD_SCREEN_OFFSET_X = 76, /* sixteenths of a pixel */
  GE_CMD_SCREEN_OFFSET_Y = 77,
  GE_CMD_SHADE_MODEL = 80,
  GE_CMD_REVERSE_NORMALS = 81,
  GE_CMD_MATERIAL_UPDATE = 83,
  GE_CMD_MATERIAL_EMISSIVE = 84,
  GE_CMD_MATERIAL_AMBIENT = 85,
  GE_CMD_MATERIAL_DIFFUSE = 86,
  GE_CMD_MATERIAL_SPECULAR = 87,
  GE_CMD_MATERIAL_ALPHA = 88,
  GE_CMD_SPECULAR_POWER = 91,
  GE_CMD_AMBIENT_COLOUR = 92,
  GE_CMD_AMBIENT_ALPHA = 93,
  GE_CMD_LIGHT_MODE = 94,
  GE_CMD_LIGHT0_TYPE = 95,            /* 95 to 98 */
  GE_CMD_LIGHT0_POSITION_X = 99,      /* 99 to 110: three floats a light */
  GE_CMD_LIGHT0_ATTENUATION_0 = 123,  /* 123 to 134: three floats a light */
  GE_CMD_LIGHT0_AMBIENT_COLOUR = 143, /* 143 to 154: ambient, diffuse, specular a light */
  GE_CMD_CULL_FACE = 155,
  GE_CMD_FRAMEBUFFER_ADDRESS = 156,
  GE_CMD_FRAMEBUFFER_WIDTH = 157,
  GE_CMD_DEPTH_BUFFER_ADDRESS = 158,
  GE_CMD_DEPTH_BUFFER_WIDTH = 159,
  GE_CMD_TEXTURE_ADDRESS0 = 160, /* 160 to 167: levels 0 to 7 */
  GE_CMD_TEXTURE_WIDTH0 = 168,   /* 168 to 175: buffer widths and address bits 24 to 27 */
  GE_CMD_CLUT_ADDRESS = 176,
  GE_CMD_CLUT_ADDRESS_UPPER = 177,
  GE_CMD_TRANSFER_SOURCE = 178, /* 178 to 183: block-transfer addresses and widths */
  GE_CMD_TRANSFER_LAST = 183,
  GE_CMD_TEXTURE_SIZE0 = 184, /* 184 to 191: levels 0 to 7 */
  GE_CMD_TEXTURE_SIZE7 = 191,
  GE_CMD_TEXGEN_MODE = 192,
  GE_CMD_TEXGEN_LIGHTS = 193, /* the two lights an environment map takes its axes from */
  GE_CMD_TEXTURE_MODE = 194,
  GE_CMD_TEXTURE_FORMAT = 195,
  GE_CMD_CLUT_LOAD = 196,
  GE_CMD_CLUT_FORMAT = 197,
  GE_CMD_TEXTURE_FILTER = 198,
  GE_CMD_TEXTURE_WRAP = 199,
  GE_CMD_TEXTURE_LEVEL = 200, /* level mode in bits 0-1, level bias (signed sixteenths) in bits 16-23 */
  GE_CMD_TEXTURE_FUNCTION = 201,
  GE_CMD_TEXTURE_ENV_COLOUR = 202,
  GE_CMD_TEXTURE_FLUSH = 203,
  GE_CMD_TEXTURE_SYNC = 204,
  GE_CMD_FOG_END = 205,   /* the far distance */
  GE_CMD_FOG_RANGE = 206, /* 1 / (far - near) */
  GE_CMD_FOG_COLOUR = 207,
  GE_CMD_FRAMEBUFFER_FORMAT = 210,
  GE_CMD_CLEAR_MODE = 211,
  GE_CMD_SCISSOR_TOP_LEFT = 212,
  GE_CMD_SCISSOR_BOTTOM_RIGHT = 213,
  GE_CMD_DEPTH_RANGE_MIN = 214,
  GE_CMD_DEPTH_RANGE_MAX = 215,
  GE_CMD_COLOUR_TEST_FUNCTION = 216,
  GE_CMD_COLOUR_TEST_REFERENCE = 217,
  GE_CMD_COLOUR_TEST_MASK = 218,
  GE_CMD_ALPHA_TEST = 219,
  GE_CMD_DEPTH_TEST = 222,
  GE_CMD_BLEND = 223,
  GE_CMD_BLEND_FIXED_A = 224,
  GE_CMD_BLEND_FIXED_B = 225,
  GE_CMD_DITHER_ROW0 = 226, /* 226 to 229 */
  GE_CMD_DEPTH_WRITE_OFF = 231,
  GE_CMD_COLOUR_WRITE_MASK = 232,
  GE_CMD_ALPHA_WRITE_MASK = 233,
  GE_CMD_TRANSFER_START = 234
};

/* The primitive command's type (argument bits 16 to 18). */
enum GePrimitive {
  GE_PRIM_POINTS = 0,
  GE_PRIM_LINES = 1,
  GE_PRIM_LINE_STRIP = 2,
  GE_PRIM_TRIANGLES = 3,
  GE_PRIM_TRIANGLE_STRIP = 4,
  GE_PRIM_TRIANGLE_FAN = 5,
  GE_PRIM_RECTANGLES = 6
};

/* Parts of a vertex type (register 18) that the game's own lists use. */
enum GeVertexType {
  GE_VERTEX_TEXTURE_16 = 2,
  GE_VERTEX_TEXTURE_32F = 3,
  GE_VERTEX_COLOUR_8888 = 7 << 2,
  GE_VERTEX_POSITION_16 = 2 << 7,
  GE_VERTEX_POSITION_32F = 3 << 7,
  GE_VERTEX_THROUGH = 1 << 23
};

/* A signal command's behaviour (argument bits 16 to 23) as the END after it reads it: 1 and
   2 raise the list's signal callback, 8 marks the FINISH that follows as not ending the list. */
enum GeSignalBehaviour {
  GE_SIGNAL_CALLBACK_WAIT = 1,
  GE_SIGNAL_CALLBACK = 2,
  GE_SIGNAL_SYNC = 8
};

#define GE_COMMAND_WORD(command, argument) \
  ((uint32_t)(command) << 24 | ((uint32_t)(argument) & 0x00FFFFFFu))

/* A float argument holds the upper 24 bits of the IEEE-754 single. */
#define GE_FLOAT_ARGUMENT(bits) ((uint32_t)(bits) >> 8)

SHARED_STATIC_ASSERT(GE_COMMAND_WORD(GE_CMD_TRANSFER_START, 0x1FFFFFF) == 0xEAFFFFFFu,
                     "a command word keeps its argument to 24 bits");

#endif
