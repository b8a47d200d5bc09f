#include "talvok/gpu/soft_render.h"

#include <algorithm>
#include <chrono>

#include "raster/soft_primitives.h"
#include "talvok/gpu/gpu_times.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/render_pool.h"

namespace talvok {
namespace {

BandSchedule& flush_schedule() {
  static BandSchedule schedule;
  return schedule;
}

}  // namespace

void compute_band_ranges(const DrawList& draws, const std::vector<DrawState>& states, BandSchedule& schedule,
                         RasterStatistics& statistics) {
  schedule.first_band.resize(draws.size());
  schedule.last_band.resize(draws.size());
  kelprun::i32 largest_bottom = 0;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const DrawRecord& record = draws[i];
    BandRange range = kNoBands;
    if (record.state_index < states.size()) {
      const DrawState& s = states[record.state_index];
      largest_bottom = std::max(largest_bottom, s.scissor.scissor_bottom);
      if (s.target.colour == nullptr) {
        ++statistics.targets_outside_vram;
      } else {
        const auto& v = record.vertices;
        const float y_min = record.rectangle != 0 ? std::min(v[0].y, v[1].y) : std::min({v[0].y, v[1].y, v[2].y});
        const float y_max = record.rectangle != 0 ? std::max(v[0].y, v[1].y) : std::max({v[0].y, v[1].y, v[2].y});
        range = band_range(y_min, y_max, s.scissor.scissor_top, s.scissor.scissor_bottom);
      }
    }
    schedule.first_band[i] = range.first;
    schedule.last_band[i] = range.last;
  }
  schedule.band_count = band_count_for(largest_bottom);
  schedule.next_band.exchange(0);
}

void soft_band_worker(const DrawList& draws, const std::vector<DrawState>& states, BandSchedule& schedule) {
  const auto start = std::chrono::steady_clock::now();
  RasterCounters& counters = thread_raster_counters();
  counters = {};
  for (int band = schedule.take_band(); band >= 0; band = schedule.take_band()) {
    const BandRows rows = band_rows(band);
    for (std::size_t i = 0; i < draws.size(); ++i) {
      if (!schedule.touches(i, band)) continue;
      const DrawRecord& record = draws[i];
      const DrawState& s = states[record.state_index];
      const auto& v = record.vertices;
      const kelprun::u64 tested = counters.pixels_tested, wide = counters.wide_pixels;
      if (record.rectangle != 0) {
        soft_rectangle(s, v[0], v[1], rows);
      } else {
        soft_triangle(s, v[0], v[1], v[2], rows);
      }
      counters.one_pixel[s.texture.span_refusal] += (counters.pixels_tested - tested) - (counters.wide_pixels - wide);
    }
  }
  raster_totals().add(counters, nanoseconds_since(start));
}

void soft_render_draws(const DrawList& draws, const std::vector<DrawState>& states, RasterStatistics& statistics) {
  const auto start = std::chrono::steady_clock::now();
  BandSchedule& schedule = flush_schedule();
  compute_band_ranges(draws, states, schedule, statistics);
  render_pool().run([&] { soft_band_worker(draws, states, schedule); });

  const RasterCounters totals = raster_totals().counters();
  ++statistics.flushes;
  statistics.triangles_and_rectangles += draws.size();
  statistics.pixels_tested = totals.pixels_tested;
  statistics.pixels_written = totals.pixels_written;
  statistics.pixels_textured = totals.pixels_textured;
  statistics.pixels_blended = totals.pixels_blended;
  statistics.avx2_pixels = totals.wide_pixels;
  statistics.one_pixel = totals.one_pixel;
  statistics.raster_nanoseconds += nanoseconds_since(start);
}

}  // namespace talvok
