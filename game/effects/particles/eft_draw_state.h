// What one particle pass keeps while it fills its batches: the GE view matrix and its
// inverse, the billboard matrices from the current view and the drawing stamp.
#pragma once

#include <stdint.h>

#include "sdk/vector.h"

struct ViewCamera;

struct EftPassState {
  SdkMat4 view;
  SdkMat4 view_inverse;
  float sx, sy;
  const ViewCamera* camera;
  SdkMat4 billboard;    // (-X, Y, Z) of the view
  SdkMat4 face_camera;  // (-X, Y, -Z)
  uint8_t stamp;        // 1-255
};

extern EftPassState GameEftPass;

void EftPassBegin(void);
// One more particle drawn: the stamp runs 1-255.
void EftPassNextStamp(void);
