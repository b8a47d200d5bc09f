#pragma once
#include "talvok/canvas/canvas.h"

namespace talvok {

// One frame (t >= 0) of the field of 70 rising, swaying specks of the setup backdrop.
void draw_rising_particles(Canvas& canvas, int frame);

}  // namespace talvok
