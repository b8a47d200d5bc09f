#pragma once
// The wide span's rows, written once over a lane set and compiled in three files: with -msse4.1
// for four lanes (LanesSse41), with -mavx2 for eight (LanesAvx2) and with AVX-512 for sixteen
// (LanesAvx512). Everything here has internal linkage, so the instruction sets never meet at
// link time.
#include <cstring>

#include "raster/span_group_wide.h"
#include "talvok/gpu/raster_counters.h"

namespace talvok {
namespace {

template <class L, class Target>
void span_fill_target(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                      const SpanRow& row) {
  constexpr int N = L::kLanes;
  constexpr std::size_t kBytes = sizeof(typename Target::Pixel);
  LaneSums sums;
  float w0 = row.w0, w1 = row.w1;
  const std::size_t colour_row = static_cast<std::size_t>(row.y) * s.target.colour_stride;
  const std::size_t depth_row = static_cast<std::size_t>(row.y) * s.target.depth_stride;
  for (int x = row.x_lo; x <= row.x_hi; x += N) {
    const int lanes = row.x_hi - x + 1 < N ? row.x_hi - x + 1 : N;
    const typename L::F lane_w0 = L::steps(w0, row.dw0x), lane_w1 = L::steps(w1, row.dw1x);
    kelprun::u8* colour = s.target.colour + (colour_row + static_cast<std::size_t>(x)) * kBytes;
    u16* depth = s.target.depth != nullptr ? s.target.depth + depth_row + static_cast<std::size_t>(x) : nullptr;
    if (lanes == N) {
      span_group<L, Target>(s, v0, v1, v2, row, x, lane_w0, lane_w1, lanes, colour, depth, sums);
      continue;
    }
    // The row's last group: through copies, so that no byte past x_hi (which may belong to the
    // next row, drawn by another band's thread) is read or written.
    kelprun::u8 colour_copy[kBytes * N] = {};
    u16 depth_copy[N] = {};
    const std::size_t live_colour = static_cast<std::size_t>(lanes) * kBytes;
    const std::size_t live_depth = static_cast<std::size_t>(lanes) * sizeof(u16);
    std::memcpy(colour_copy, colour, live_colour);
    if (depth != nullptr) std::memcpy(depth_copy, depth, live_depth);
    span_group<L, Target>(s, v0, v1, v2, row, x, lane_w0, lane_w1, lanes, colour_copy, depth_copy, sums);
    std::memcpy(colour, colour_copy, live_colour);
    if (depth != nullptr) std::memcpy(depth, depth_copy, live_depth);
  }
  RasterCounters& counters = thread_raster_counters();
  counters.pixels_tested += sums.tested;
  counters.pixels_written += sums.written;
  counters.pixels_textured += sums.textured;
  counters.pixels_blended += sums.blended;
  counters.wide_pixels += sums.tested;
}

template <class L>
void span_fill(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2, const SpanRow& row) {
  switch (s.target.format) {
    case 0: span_fill_target<L, TargetFormat<0>>(s, v0, v1, v2, row); break;
    case 1: span_fill_target<L, TargetFormat<1>>(s, v0, v1, v2, row); break;
    case 2: span_fill_target<L, TargetFormat<2>>(s, v0, v1, v2, row); break;
    default: span_fill_target<L, TargetFormat<3>>(s, v0, v1, v2, row); break;
  }
}

}  // namespace
}  // namespace talvok
