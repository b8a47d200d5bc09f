#pragma once
#include "kelprun/types.h"

namespace talvok {

// One picture into the window (the renderer's lock held by the caller).
bool present_picture_now(const kelprun::u32* pixels, int width, int height, int dest_x, int dest_y, int dest_w,
                         int dest_h);
// Milliseconds before the picture's pass and of it, and pictures counted, per row (0 without
// the graphics passes, 1 with them).
struct PictureGpuTime {
  double before_ms = 0;
  double pass_ms = 0;
  kelprun::u64 pictures = 0;
};
PictureGpuTime& picture_gpu_time(int row);
void reset_picture_gpu_time();

}  // namespace talvok
