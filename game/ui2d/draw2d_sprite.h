// Textured quads of the 2D queue: four corners in screen pixels, their texture corners in
// texels, colours, a rotation about the command's origin, scales and an offset.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_vertex.h"

SDK_EXTERN_C_BEGIN

struct Draw2dSpriteCommand {
  Draw2dCommand head;
  float offset[2];
  float positions[kDraw2dCorners * 2];
  float uvs[kDraw2dCorners * 2];  // 0 when none were given
  float scale[2];
  uint32_t colours[kDraw2dCorners];
  uint16_t rotation;  // 65536 = a full turn
  uint32_t mode;      // draw-mode word
  int32_t image;      // image id
};
static_assert(sizeof(Draw2dSpriteCommand) == 116);

// Queues one quad on `layer`; dropped when the buffer is full or there is no such layer.
void Draw2dSprite(const float* positions, const float* uvs, uint32_t rotation, const uint32_t* colours,
                  int32_t image, uint32_t mode, int32_t layer, float offset_x, float offset_y, float scale_x,
                  float scale_y);

SDK_EXTERN_C_END
