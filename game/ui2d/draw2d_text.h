// Texts of the 2D queue: the string and its place are queued, and the pass that runs the
// command draws it through the text renderers, whose glyph sprites join the command's layer
// and are drawn in the same pass.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "ui2d/draw2d.h"

SDK_EXTERN_C_BEGIN

enum : int32_t { kDraw2dTextLine = 0, kDraw2dTextScaled = 2 };

struct Draw2dTextCommand {
  Draw2dCommand head;
  float x, y;
  uint32_t colour;
  const char* text;  // Shift JIS for the line and scaled texts, UTF-8 laid out; kept by the caller
  int32_t mode;      // 0 one line, 2 scaled, any other laid out
  int32_t limit;
  int32_t layer;
  int32_t* options;  // the laid-out text's options block
  int32_t size;      // scaled texts only
};
static_assert(sizeof(Draw2dTextCommand) == 44);

// Mode 2 queues a scaled text (kind 8) with the size, any other a text (kind 7) without it.
void Draw2dText(const char* text, uint32_t colour, int32_t mode, int32_t limit, int32_t layer, int32_t size,
                int32_t* options, float x, float y);

SDK_EXTERN_C_END
