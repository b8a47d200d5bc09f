#pragma once
#include "talvok/gpu/band_schedule.h"
#include "talvok/gpu/draw_list.h"

namespace talvok {

// Draw the rows of one triangle or rectangle that lie in the band. All arithmetic is 32-bit
// float on render-scale coordinates, pixel centres at +0.5; these routines write only rows of
// the band, so bands may be drawn at the same time.
void soft_triangle(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                   const BandRows& band);
void soft_rectangle(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const BandRows& band);

}  // namespace talvok
