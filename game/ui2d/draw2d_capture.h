// The screen capture of the 2D queue: the displayed frame copied, scaled to 256 x 256, into a
// 32-bit picture in video memory that a part can draw back later.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum : int32_t { kDraw2dCaptureLayer = 20 };

// Queues the capture on front layer 20; dropped when the buffer is full.
void Draw2dCapture(void);

SDK_EXTERN_C_END
