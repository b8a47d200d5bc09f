/* The graphics library's state, shared by its source files. */
#ifndef SDK_GU_CONTEXT_H
#define SDK_GU_CONTEXT_H

#include "sdk/gu.h"

typedef struct GuContext {
  GeListWriter writer;
  int list_id; /* the open list's GE id, -1 when none is open */
  int callback_slot;
  GuFinishCallback finish;
  uint32_t video_base;
  uint32_t states;
  int draw_format;
  uint32_t draw_offset;
  int draw_width;
  uint32_t display_offset;
  int display_width, display_height, display_buffer_width;
  int display_on;
  uint32_t depth_offset;
  int depth_width;
  int scissor[4]; /* left, top, right, bottom */
  uint32_t clear_colour;
  unsigned clear_depth, clear_stencil;
} GuContext;

extern GuContext gu_context;

/* A command into the open list. */
static inline void gu_command(unsigned command, uint32_t argument) {
  ge_list_command(&gu_context.writer, command, argument);
}

/* The GE's 4 x 3 form of a matrix: the first three columns of each row. */
static inline void gu_affine_values(const SdkMat4* matrix, float values[12]) {
  for (int row = 0; row < 4; ++row) {
    values[row * 3] = matrix->rows[row].x;
    values[row * 3 + 1] = matrix->rows[row].y;
    values[row * 3 + 2] = matrix->rows[row].z;
  }
}

#endif
