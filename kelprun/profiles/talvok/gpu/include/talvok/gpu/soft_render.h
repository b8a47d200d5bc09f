#pragma once
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/band_schedule.h"
#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/raster_counters.h"

namespace talvok {

// The software rasterizer's share of the GPU statistics.
struct RasterStatistics {
  kelprun::u64 flushes = 0;
  kelprun::u64 triangles_and_rectangles = 0;
  kelprun::u64 pixels_tested = 0;  // running totals, copied after every flush
  kelprun::u64 pixels_written = 0;
  kelprun::u64 pixels_textured = 0;
  kelprun::u64 pixels_blended = 0;
  kelprun::u64 avx2_pixels = 0;          // tested in a four- or eight-pixel span
  OnePixelCounts one_pixel{};            // tested one at a time, by the reason
  kelprun::u64 raster_nanoseconds = 0;   // wall time of the flushes
  kelprun::u64 targets_outside_vram = 0;  // records not drawn: their colour target has no host pointer
};

// Fills the band tables and the band count for the list and zeroes the band counter. A record
// whose state has no colour target (a range outside video memory) gets no band and is counted.
void compute_band_ranges(const DrawList& draws, const std::vector<DrawState>& states, BandSchedule& schedule,
                         RasterStatistics& statistics);

// Draws the list on the render pool in bands of 8 rows and returns when every band is drawn;
// emulation thread only, the lists unchanged meanwhile. Updates the statistics.
void soft_render_draws(const DrawList& draws, const std::vector<DrawState>& states, RasterStatistics& statistics);

// Takes bands until none is left and draws every record that touches each, in list order.
void soft_band_worker(const DrawList& draws, const std::vector<DrawState>& states, BandSchedule& schedule);

}  // namespace talvok
