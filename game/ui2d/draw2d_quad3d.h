// World quads of the 2D queue: four corners in world units drawn through the current 3D
// transform, with normalised texture corners.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_vertex.h"

SDK_EXTERN_C_BEGIN

struct Draw2dQuad3dCommand {
  Draw2dCommand head;
  float offset[3];                  // 0
  float corners[kDraw2dCorners * 3];
  float uvs[kDraw2dCorners * 2];    // 0 to 1
  float scale[3];                   // 1
  uint32_t colours[kDraw2dCorners];
  uint32_t mode;
  int32_t image;
};

void Draw2dQuad3d(const float* corners, const float* uvs, const uint32_t* colours, int32_t image, uint32_t mode,
                  int32_t layer);

SDK_EXTERN_C_END
