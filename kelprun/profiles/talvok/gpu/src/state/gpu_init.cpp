#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "diagnostics/frame_captures.h"
#include "diagnostics/frame_log.h"
#include "talvok/gpu/frame_steps.h"
#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/gpu_switches.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/surface.h"
#include "talvok/settings/settings_rules.h"
#include "talvok/settings/settings_start.h"
#include "talvok/settings/settings_state.h"
#include "texture/texture_dump.h"

namespace talvok {

namespace {

using kelprun::env_text;

// A capture asked for by path that cannot be made: one line, and the run goes on without it.
void say_not_created(std::string_view path, const std::string& reason) {
  std::printf("[host] could not create %s: %s\n", std::string(path).c_str(), reason.c_str());
}

// The developer switch that the drawing reads (TALVOK_DEV starting with 1), and the memory
// dumps of the frame end, which need no developer mode.
void read_developer_switches(GpuState& g) {
  g.captures.memory_dumps = parse_memory_dumps(env_text("TALVOK_MEMORY_DUMP"));
  if (!env_text("TALVOK_DEV").starts_with('1')) return;
  g.views.follow.near_distance = switch_float(env_text("TALVOK_FOLLOW_NEAR"), 0, 10, g.views.follow.near_distance);
}

// TALVOK_GE_STATS (set, not empty, not starting with 0) and its frames, "first" or "first:last".
void read_ge_census_switches(GeCensus& census) {
  census.on = kelprun::env_switch_on("TALVOK_GE_STATS");
  const std::string_view frames = env_text("TALVOK_GE_STATS_FRAMES");
  if (const std::optional<FrameSchedule> range = parse_frame_schedule(frames)) {
    census.first = range->first;
    census.last = frames.find(':') == std::string_view::npos ? ~u64{0} : range->last;
  }
}

// The screenshot folder and schedule, when both switches are set; a folder that cannot be
// made leaves the schedule off.
void read_screenshot_schedule(GpuState& g) {
  const std::string_view dir = env_text("TALVOK_SCREENSHOT_DIR");
  const std::string_view frames = env_text("TALVOK_SCREENSHOT_FRAMES");
  if (dir.empty() || frames.empty()) return;
  const std::optional<FrameSchedule> schedule = parse_frame_schedule(frames);
  if (!schedule) return;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(dir), error);
  if (error) {
    say_not_created(dir, error.message());
    return;
  }
  g.captures.screenshot_dir = std::filesystem::path(dir);
  g.captures.screenshots = *schedule;
}

// The renderer runs as software: a chosen Vulkan renderer cannot start in this build. The
// render scale is limited to what software draws.
void choose_renderer(SettingsState& settings) {
  const bool vulkan_chosen = settings.live.renderer == 1;
  const int drawable = drawable_render_scale(settings.live.render_scale, settings.vulkan_draws_3d);
  if (drawable != settings.live.render_scale) {
    std::printf("[gpu] render scale %d needs the Vulkan renderer drawing 3D; using %d\n", settings.live.render_scale,
                drawable);
    settings.live.render_scale = drawable;
  }
  std::printf("%s\n", vulkan_chosen
                          ? "[gpu] renderer: Vulkan is chosen but could not start; using the software renderer"
                          : "[gpu] renderer: software");
}

// A settings change while running reaches the draws: the filter is read at each draw, and a
// new render scale or filter flushes the draws and rebuilds the surfaces through these steps.
void connect_settings(SettingsState& settings) {
  settings.flush_draws = flush_draws;
  settings.rebuild_surfaces = change_render_scale;
  draw_hooks().texture_filter = [&settings] { return settings.live.texture_filter; };
}

}  // namespace

void gpu_init(kelprun::Runtime& runtime, SettingsState& settings) {
  stop_render_threads();
  reset_gpu_state();
  GpuState& g = gpu_state();
  g.captures.settings = &settings;
  const std::optional<std::string> threads = kelprun::env_string("TALVOK_RENDER_THREADS");
  render_pool().start(render_thread_count(std::thread::hardware_concurrency(), threads ? threads->c_str() : nullptr));
  g.raster.runtime = &runtime;
  read_developer_switches(g);
  g.surfaces.lazy_write_back = !env_text("TALVOK_LAZY_RESOLVE").starts_with('0');
  g.surfaces.self_test_frame = kelprun::env_unsigned("TALVOK_GPU_SELFTEST").value_or(0);
  install_guard_handler(runtime);

  g.raster.spans = span_paths_from_environment();
  std::printf("%s\n", span_paths_line(g.raster.spans).c_str());

  read_ge_census_switches(g.census);
  g.census.dump_frame = kelprun::env_unsigned("TALVOK_GPU_DUMP_FRAME").value_or(0);
  g.times.profile = kelprun::env_switch_on("TALVOK_GPU_PROFILE");
  start_texture_dump();
  print_start_settings(settings);
  choose_renderer(settings);
  connect_settings(settings);
  read_screenshot_schedule(g);

  if (const std::string_view log = env_text("TALVOK_GPU_FRAME_LOG"); !log.empty()) {
    // The log is opened with fopen, which leaves the reason of a failure in errno.
    if (!open_frame_log(g.captures.frame_log, std::filesystem::path(log))) say_not_created(log, std::strerror(errno));
  }
  if (const std::string_view frames = env_text("TALVOK_RENDER_FRAMES"); !frames.empty()) {
    if (const std::optional<RenderFrames> range = parse_render_frames(frames)) g.raster.render_frames = *range;
  }
  g.frame.render_this_frame = picture_needed(1);
  install_gpu_frame_steps();
  set_frame_end(frame_end);
}

}  // namespace talvok
