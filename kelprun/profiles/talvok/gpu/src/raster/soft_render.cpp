/*
 * Draws a list band by band: compute_band_ranges finds the bands each record touches and orders
 * bands by estimated cost, then soft_band_worker, on one thread or on the render pool, takes bands
 * until none is left. Within a band the records are drawn in list order, so overlapping draws land
 * in sequence. The schedule is shared between calls and must be complete before a worker starts.
 * Each worker adds its thread's counters to common totals, which end up in the statistics.
 */
#include "talvok/gpu/soft_render.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "raster/soft_primitives.h"
#include "talvok/gpu/gpu_times.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/render_pool.h"

namespace talvok {
namespace {

// One schedule serves every call, so two lists must not be prepared or drawn at the same time.
BandSchedule& flush_schedule() {
  static BandSchedule schedule;
  return schedule;
}

// Below this estimated cost a list is drawn on the calling thread alone: waking the render
// threads would take longer than the drawing.
constexpr kelprun::u64 kSmallListCost = 4096;

// A record's estimated cost, its box's width (inside the scissor) times its rows in each band
// times its state's pixel cost, added to the bands it touches.
void add_band_costs(const DrawState& s, const DrawRecord& record, BandRange range, std::vector<kelprun::u64>& costs) {
  if (range.first > range.last) return;
  const auto& v = record.vertices;
  const int corners = record.rectangle != 0 ? 2 : 3;
  float x_min = v[0].x, x_max = v[0].x;
  // std::min and std::max keep their first argument when the comparison is false, so a NaN in a
  // later corner is skipped and one in corner 0 stays for the checks below.
  for (int i = 1; i < corners; ++i) x_min = std::min(x_min, v[i].x), x_max = std::max(x_max, v[i].x);
  // NaN or huge corners count as the scissor's width.
  const float left = std::max(static_cast<float>(s.scissor.scissor_left), std::isnan(x_min) ? -1e9f : x_min);
  // scissor_right is the last column inside, hence the + 1. A box from 10 to 20 within a wider
  // scissor gives a width of 11.
  const float right = std::min(static_cast<float>(s.scissor.scissor_right + 1), std::isnan(x_max) ? 1e9f : x_max);
  if (!(right > left)) return;
  const auto width = static_cast<kelprun::u64>(right - left) + 1;
  const auto cost = static_cast<kelprun::u64>(state_pixel_cost(s.flags.textured != 0, s.texture.bilinear != 0,
                                                               s.flags.blend != 0, s.flags.depth_test != 0));
  // A touched band is charged its full height even if the box covers few of its rows; the estimate
  // steers order and threading, not pixels.
  for (int band = range.first; band <= range.last; ++band) costs[static_cast<std::size_t>(band)] += width * kBandHeight * cost;
}

}  // namespace

void compute_band_ranges(const DrawList& draws, const std::vector<DrawState>& states, BandSchedule& schedule,
                         RasterStatistics& statistics) {
  schedule.first_band.resize(draws.size());
  schedule.last_band.resize(draws.size());
  std::vector<kelprun::u64> costs(kBandLimit, 0);
  kelprun::i32 largest_bottom = 0;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const DrawRecord& record = draws[i];
    BandRange range = kNoBands;
    // A record with a bad state index or no colour target keeps this empty range, which is why the
    // worker can index states without a check.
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
        add_band_costs(s, record, range, costs);
      }
    }
    schedule.first_band[i] = range.first;
    schedule.last_band[i] = range.last;
  }
  schedule.band_count = band_count_for(largest_bottom);
  costs.resize(static_cast<std::size_t>(schedule.band_count));
  schedule.order = bands_by_cost(costs);
  schedule.estimated_cost = 0;
  for (const kelprun::u64 cost : costs) schedule.estimated_cost += cost;
  schedule.next_band.exchange(0);
}

void soft_band_worker(const DrawList& draws, const std::vector<DrawState>& states, BandSchedule& schedule) {
  const auto start = std::chrono::steady_clock::now();
  RasterCounters& counters = thread_raster_counters();
  // The thread's counters outlive a list, so they start from zero here or earlier pixels would be
  // added to the totals again.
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
      // What this record tested outside the wide path: if pixels_tested grew by 100 and
      // wide_pixels by 96, 4 are filed under the state's span_refusal.
      counters.one_pixel[s.texture.span_refusal] += (counters.pixels_tested - tested) - (counters.wide_pixels - wide);
    }
  }
  raster_totals().add(counters, nanoseconds_since(start));
}

void soft_render_draws(const DrawList& draws, const std::vector<DrawState>& states, RasterStatistics& statistics) {
  const auto start = std::chrono::steady_clock::now();
  BandSchedule& schedule = flush_schedule();
  compute_band_ranges(draws, states, schedule, statistics);
  if (schedule.estimated_cost < kSmallListCost) {
    soft_band_worker(draws, states, schedule);
  } else {
    render_pool().run([&] { soft_band_worker(draws, states, schedule); });
  }

  const RasterCounters totals = raster_totals().counters();
  ++statistics.flushes;
  statistics.triangles_and_rectangles += draws.size();
  // Assigned, not added: the totals gather every worker's counters and are not reset here, so
  // adding them would count earlier lists twice.
  statistics.pixels_tested = totals.pixels_tested;
  statistics.pixels_written = totals.pixels_written;
  statistics.pixels_textured = totals.pixels_textured;
  statistics.pixels_blended = totals.pixels_blended;
  statistics.avx2_pixels = totals.wide_pixels;
  statistics.one_pixel = totals.one_pixel;
  statistics.raster_nanoseconds += nanoseconds_since(start);
}

}  // namespace talvok
