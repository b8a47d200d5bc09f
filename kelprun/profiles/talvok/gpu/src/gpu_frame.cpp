/*
 * Turns the renderer's counters into a text report and prints it. gpu_stats first finishes pending
 * draws and writes surfaces back, then stops the render threads and formats the text last, so the
 * work done by that final flush is in the figures.
 */
#include "talvok/gpu/gpu_frame.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/gpu_self_test.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/surface.h"

namespace talvok {
namespace {

using kelprun::u64;

// Integer division, so 7 over 2 frames reads 3. The caller must rule out zero frames.
std::string per_frame(u64 total, u64 frames) { return std::to_string(total / frames); }

}  // namespace

std::string gpu_stats_text() {
  const GpuState& g = gpu_state();
  const RasterStatistics& r = g.raster.statistics;
  const u64 rendered = g.raster.rendered_frames;
  std::string text = "GPU: " + std::to_string(g.frame_number) + " frames, " + std::to_string(rendered) +
                     " rendered (" + std::to_string(r.triangles_and_rectangles) + " triangles and rectangles, " +
                     std::to_string(r.pixels_written) + " pixels), " + std::to_string(g.captures.screenshots_written) + " screenshots written, " + std::to_string(g.textures.decodes) + " textures decoded, " +
                     std::to_string(g.textures.cache_hits) + " taken from the cache\n";
  text += std::string("  eight-pixel path ") + (g.raster.spans.span_avx2 ? "on" : "off") + ": " +
          std::to_string(r.avx2_pixels) + " of " + std::to_string(r.pixels_tested) + " pixels tested went through it\n";
  // With no rendered frame the averages are left out, which also avoids a division by zero.
  if (rendered > 0) {
    text += "  per rendered frame: " + per_frame(g.statistics.primitives, rendered) + " primitives, " +
            per_frame(g.statistics.vertices, rendered) + " vertices, " + per_frame(r.pixels_tested, rendered) +
            " pixels tested, " + per_frame(r.pixels_written, rendered) + " written\n";
    // Nanoseconds become microseconds before the division by frames: 5,000,000 ns over 2 frames is
    // 5000 us in all and 2500 us per frame.
    text += "  host time per rendered frame: 0 us preparing primitives, " +
            per_frame(r.raster_nanoseconds / 1000, rendered) + " us rasterizing on " +
            std::to_string(render_pool().thread_count()) + " threads, " + per_frame(g.surfaces.counters.resolve_nanoseconds / 1000, rendered) +
            " us on scaled surfaces\n";
  }
  for (const auto& [reason, count] : g.statistics.not_drawn) {
    text += "  not drawn or approximated: " + reason + " x" + std::to_string(count) + "\n";
  }
  return text;
}

void gpu_stats() {
  // The flush needs a runtime; while none is set it is skipped and the report is printed all the
  // same.
  if (kelprun::Runtime* runtime = gpu_state().raster.runtime) {
    flush_draws(*runtime);
    write_back_surfaces(*runtime);
  }
  stop_render_threads();
  std::fputs(gpu_stats_text().c_str(), stdout);
}

}  // namespace talvok
