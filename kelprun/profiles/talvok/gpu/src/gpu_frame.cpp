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

constexpr int kLargestSoftwareScale = 3;

std::string per_frame(u64 total, u64 frames) { return std::to_string(total / frames); }

bool starts_with_zero(const char* value) { return value != nullptr && value[0] == '0'; }

// TALVOK_RENDER_SCALE when it is 1 to 8, limited to what the software renderer draws.
int start_render_scale() {
  const char* value = std::getenv("TALVOK_RENDER_SCALE");
  if (value == nullptr || value[0] == '\0') return 1;
  const std::optional<kelprun::u64> scale = kelprun::parse_c_unsigned(value);
  if (!scale || *scale < 1 || *scale > 8) {
    std::printf("[gpu] TALVOK_RENDER_SCALE must be 1 to 8 (above 3 with the Vulkan renderer); using 1\n");
    return 1;
  }
  if (*scale > kLargestSoftwareScale) {
    std::printf("[gpu] render scale %d needs the Vulkan renderer drawing 3D; using %d\n", static_cast<int>(*scale),
                kLargestSoftwareScale);
    return kLargestSoftwareScale;
  }
  return static_cast<int>(*scale);
}

}  // namespace

void gpu_init(kelprun::Runtime& runtime) {
  stop_render_threads();
  reset_gpu_state();
  GpuState& g = gpu_state();
  render_pool().start(render_thread_count(std::thread::hardware_concurrency(), std::getenv("TALVOK_RENDER_THREADS")));
  g.raster.runtime = &runtime;
  install_guard_handler(runtime);
  g.surfaces.lazy_write_back = !starts_with_zero(std::getenv("TALVOK_LAZY_RESOLVE"));
  g.surfaces.self_test_frame = kelprun::env_unsigned("TALVOK_GPU_SELFTEST").value_or(0);
  g.surfaces.render_scale = start_render_scale();

  g.raster.spans = span_paths_from_environment();
  std::printf("%s\n", span_paths_line(g.raster.spans).c_str());

  const char* frames = std::getenv("TALVOK_RENDER_FRAMES");
  if (frames != nullptr && frames[0] != '\0') {
    if (const std::optional<RenderFrames> range = parse_render_frames(frames)) g.raster.render_frames = *range;
  }
  const RenderFrames& range = g.raster.render_frames;
  g.frame.render_this_frame = range.on && range.first <= 1 && range.last > 0;
  set_frame_end(frame_end);
}

void frame_end(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format) {
  GpuState& g = gpu_state();
  flush_draws(runtime);
  surfaces_frame_end(runtime);
  ++g.frame_number;
  if (g.frame.render_this_frame) {
    ++g.raster.rendered_frames;
    g.surfaces.displayed = {address, stride, static_cast<kelprun::i32>(format)};
  }
  if (g.surfaces.self_test_frame != 0 && g.surfaces.self_test_frame == g.frame_number) {
    gpu_self_test(runtime, address);
  }
  g.frame.render_this_frame = g.raster.render_frames.contains(g.frame_number + 1);
}

std::string gpu_stats_text() {
  const GpuState& g = gpu_state();
  const RasterStatistics& r = g.raster.statistics;
  const u64 rendered = g.raster.rendered_frames;
  std::string text = "GPU: " + std::to_string(g.frame_number) + " frames, " + std::to_string(rendered) +
                     " rendered (" + std::to_string(r.triangles_and_rectangles) + " triangles and rectangles, " +
                     std::to_string(r.pixels_written) + " pixels), 0 screenshots written, " + std::to_string(g.textures.decodes) + " textures decoded, " +
                     std::to_string(g.textures.cache_hits) + " taken from the cache\n";
  text += std::string("  eight-pixel path ") + (g.raster.spans.span_avx2 ? "on" : "off") + ": " +
          std::to_string(r.avx2_pixels) + " of " + std::to_string(r.pixels_tested) + " pixels tested went through it\n";
  if (rendered > 0) {
    text += "  per rendered frame: " + per_frame(g.statistics.primitives, rendered) + " primitives, " +
            per_frame(g.statistics.vertices, rendered) + " vertices, " + per_frame(r.pixels_tested, rendered) +
            " pixels tested, " + per_frame(r.pixels_written, rendered) + " written\n";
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
  if (kelprun::Runtime* runtime = gpu_state().raster.runtime) {
    flush_draws(*runtime);
    write_back_surfaces(*runtime);
  }
  stop_render_threads();
  std::fputs(gpu_stats_text().c_str(), stdout);
}

}  // namespace talvok
