/* The graphics library of the SDK layer: one immediate display list at a time written with
   the list writer (sdk/ge_list.h) and queued on the GE, the frame buffers in video memory and
   their swap, and the render state as list commands. Buffer offsets are from the start of
   video memory. */
#ifndef SDK_GU_H
#define SDK_GU_H

#include "sdk/ge_list.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum GuPixelFormat { GU_PSM_5650 = 0, GU_PSM_5551 = 1, GU_PSM_4444 = 2, GU_PSM_8888 = 3 };

enum { GU_SCREEN_WIDTH = 480, GU_SCREEN_HEIGHT = 272 };

/* States for gu_enable/gu_disable; bit (1 << state) of the enabled-states word. */
enum GuState {
  GU_ALPHA_TEST = 0,
  GU_DEPTH_TEST = 1,
  GU_SCISSOR_TEST = 2,
  GU_STENCIL_TEST = 3,
  GU_BLEND = 4,
  GU_CULL_FACE = 5,
  GU_DITHER = 6,
  GU_FOG = 7,
  GU_CLIP_PLANES = 8,
  GU_TEXTURE_2D = 9,
  GU_LIGHTING = 10,
  GU_LIGHT0 = 11, /* 11 to 14: lights 0 to 3 */
  GU_LINE_SMOOTH = 15,
  GU_PATCH_CULL_FACE = 16,
  GU_COLOR_TEST = 17,
  GU_COLOR_LOGIC_OP = 18,
  GU_FACE_NORMAL_REVERSE = 19,
  GU_PATCH_FACE = 20,
  GU_STATE_COUNT = 21
};

/* What gu_clear clears. */
enum { GU_CLEAR_COLOR = 1, GU_CLEAR_STENCIL = 2, GU_CLEAR_DEPTH = 4 };

enum GuBlendOp { GU_BLEND_ADD = 0, GU_BLEND_SUBTRACT = 1, GU_BLEND_REVERSE_SUBTRACT = 2 };
enum GuBlendFactor {
  GU_SRC_COLOR = 0,
  GU_ONE_MINUS_SRC_COLOR = 1,
  GU_SRC_ALPHA = 2,
  GU_ONE_MINUS_SRC_ALPHA = 3,
  GU_FIX = 10
};
/* Test functions of depth and alpha tests (the colour test uses 0 to 3). */
enum GuTest {
  GU_NEVER = 0,
  GU_ALWAYS = 1,
  GU_EQUAL = 2,
  GU_NOTEQUAL = 3,
  GU_LESS = 4,
  GU_LEQUAL = 5,
  GU_GREATER = 6,
  GU_GEQUAL = 7
};
enum { GU_FLAT = 0, GU_SMOOTH = 1 };
enum { GU_CW = 0, GU_CCW = 1 };
enum { GU_NEAREST = 0, GU_LINEAR = 1, GU_LINEAR_MIPMAP_LINEAR = 7 };
enum { GU_TFX_MODULATE = 0, GU_TFX_DECAL = 1, GU_TFX_REPLACE = 3 };
enum { GU_TCC_RGB = 0, GU_TCC_RGBA = 1 };
enum { GU_REPEAT = 0, GU_CLAMP = 1 };
/* Colour-material bits: the vertex colour drives these material colours. */
enum { GU_AMBIENT = 1, GU_DIFFUSE = 2, GU_SPECULAR = 4 };

/* Runs at the end of each list the library queued, in the GE's interrupt: it must not wait. */
typedef void (*GuFinishCallback)(int data);

/* Takes a GE callback slot for the finish callback; the first call to the library. */
void gu_init(void);
/* Waits for the GE, drops the open list and gives the callback slot back; gu_init starts the
   library again. */
void gu_term(void);
/* Opens an immediate list in `buffer` (`bytes` long, 16-byte aligned) and queues it on the
   GE, which runs it as far as written at each gu_finish; the list starts with the draw and
   depth buffers. 0, or a negative error code (the list's queueing failed). */
int gu_start(void* buffer, size_t bytes);
/* Ends the open list (FINISH, END) and lets the GE run it; the bytes the list took. */
size_t gu_finish(void);
/* Waits until the GE has run every queued list. */
void gu_sync(void);
/* The open list's writer, for commands the library has no call for. */
GeListWriter* gu_list(void);
void gu_set_finish_callback(GuFinishCallback callback);

void gu_draw_buffer(int format, uint32_t offset, int buffer_width);
void gu_display_buffer(int width, int height, uint32_t offset, int buffer_width);
void gu_depth_buffer(uint32_t offset, int buffer_width);
/* Shows the draw buffer from the next vertical blank and draws into the one shown; returns
   the new draw buffer's offset. */
uint32_t gu_swap_buffers(void);
/* 1: the display buffer is shown; 0: nothing is shown. */
void gu_display(int on);
uint32_t gu_draw_buffer_offset(void);

void gu_enable(int state);
void gu_disable(int state);
/* Bit (1 << state) for each enabled state. */
uint32_t gu_enabled_states(void);
/* Sets every state to its bit in `states`. */
void gu_set_enabled_states(uint32_t states);

/* The 4 x 4 dither matrix, row by row, values -8 to 7. */
void gu_dither(const int matrix[16]);
/* The screen's top-left corner in the GE's 4096 x 4096 drawing space. */
void gu_offset(unsigned x, unsigned y);
/* The drawn box: from (x, y) to (x + width - 1, y + height - 1). */
void gu_scissor(int x, int y, int width, int height);
void gu_viewport(int centre_x, int centre_y, int width, int height);
void gu_depth_range(int near_z, int far_z);
void gu_blend(int op, int source, int destination, uint32_t fixed_a, uint32_t fixed_b);
void gu_depth_func(int function);
void gu_depth_mask(int no_writes);
void gu_alpha_func(int function, int reference, int mask);
/* Fragments pass when (colour & mask) compares to (reference & mask) by `function`. */
void gu_color_func(int function, uint32_t reference, uint32_t mask);
void gu_shade_model(int mode);
void gu_front_face(int order);
void gu_color_material(int components);
void gu_tex_mode(int format, int mip_levels, int swizzled);
/* Level 0 of the texture: its address, size (powers of two) and buffer width in pixels. */
void gu_tex_image(const void* texels, int width, int height, int buffer_width);
/* Level `level` (0 to 7; others write nothing) of the texture: its address, size (each side
   rounded up to a power of two, at most 512) and buffer width in pixels. The texture cache
   sees it at the next gu_tex_flush. */
void gu_tex_level(int level, const void* texels, int width, int height, int buffer_width);
/* The colour table's format (GU_PSM_5650 to GU_PSM_8888) and how an index is made from a
   texel: (texel >> shift & mask) | start, start in blocks of 16 entries. */
void gu_clut_mode(int format, int shift, int mask, int start);
/* Loads `blocks` blocks of 32 bytes (1 to 64) of the colour table from `colours`. */
void gu_clut_load(int blocks, const void* colours);
void gu_tex_filter(int minifying, int magnifying);
void gu_tex_func(int function, int component);
void gu_tex_wrap(int u, int v);
/* The colour the blend and replace texture functions mix in (0xBBGGRR; alpha not kept). */
void gu_tex_env_color(uint32_t colour);
void gu_tex_flush(void);
/* Texture coordinates are multiplied by the scale and the offset added (u, v). */
void gu_tex_scale(float u, float v);
void gu_tex_offset(float u, float v);
void gu_patch_divide(int s, int t);
/* Fog from `near_z` (none) to `far_z` (all `colour`); a range of 0 when the two are equal. */
void gu_fog(float near_z, float far_z, uint32_t colour);

/* Draws `count` vertices of `vertex_type` (register 18's word) from `vertices` as
   `primitive` (GE_PRIM_*); with `indices` (its index format in `vertex_type`) they are
   picked through the index array. A null array leaves the GE's address where the last draw
   left it, so a caller can go on from the vertices after it. */
void gu_draw_array(int primitive, uint32_t vertex_type, int count, const void* indices,
                   const void* vertices);
/* `repeats` primitives of `count` vertices each, one after another in one array: the
   address is set once and each draw goes on where the one before it ended. */
void gu_draw_array_n(int primitive, uint32_t vertex_type, int count, int repeats,
                     const void* indices, const void* vertices);

/* The scene's ambient light colour (0xAABBGGRR, alpha included). */
void gu_ambient(uint32_t colour);
enum GuLightType { GU_DIRECTIONAL = 0, GU_POINTLIGHT = 1, GU_SPOTLIGHT = 2 };
enum { GU_LIGHT_COUNT = 4 };
/* Light `light` (0 to 3; others write nothing) of `type`, lighting with its diffuse part, or
   its diffuse and specular parts when `components` holds GU_SPECULAR; `vector` is the
   direction a directional light shines from, else the light's position. */
void gu_light(int light, int type, int components, const SdkVec3* vector);
/* One of the light's colours: `component` GU_AMBIENT, GU_DIFFUSE or GU_SPECULAR (others
   write nothing); alpha is not kept. */
void gu_light_color(int light, int component, uint32_t colour);
/* Attenuation of a point or spot light: 1 / (constant + linear d + quadratic d^2). */
void gu_light_att(int light, float constant, float linear, float quadratic);
/* Skinning matrix `index` (0 to 7; others write nothing): rows 0 to 3, columns 0 to 2. */
void gu_bone_matrix(int index, const SdkMat4* matrix);

/* Colours 0xAABBGGRR. */
void gu_clear_color(uint32_t colour);
void gu_clear_depth(unsigned depth);
void gu_clear_stencil(unsigned stencil);
/* Clears the screen's buffers named by `which` (GU_CLEAR_*) with the clear values. */
void gu_clear(int which);

/* Text in the library's 8 x 8 font at (x, y), eight pixels a character; characters 33 to 126
   are drawn, the others only advance. Drawn by the next gu_debug_flush. */
void gu_debug_print(int x, int y, uint32_t colour, const char* text);
/* Draws the printed text in a list of its own, waits for it, and empties the print. The
   enabled states are as they were. */
void gu_debug_flush(void);

SDK_EXTERN_C_END

#endif
