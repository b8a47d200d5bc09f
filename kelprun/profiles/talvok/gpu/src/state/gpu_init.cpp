#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <thread>

#include "diagnostics/frame_captures.h"
#include "diagnostics/frame_log.h"
#include "diagnostics/render_path.h"
#include "talvok/gpu/frame_steps.h"
#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "kelprun/saturating_numbers.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/mesh_draw.h"
#include "talvok/gpu/gpu_switches.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/vulkan_settings.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/surface.h"
#include "talvok/edge_scaler/upscale_service.h"
#include "talvok/settings/settings_rules.h"
#include "talvok/settings/settings_start.h"
#include "talvok/settings/settings_state.h"
#include "texture/texture_dump.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

namespace {

using kelprun::env_text;

// A capture asked for by path that cannot be made: one line, and the run goes on without it.
void say_not_created(std::string_view path, const std::string& reason) {
  std::printf("[host] could not create %s: %s\n", std::string(path).c_str(), reason.c_str());
}

// The developer switches that the drawing reads (TALVOK_DEV starting with 1: the follow view's
// near plane and the cutscene audit's feed), the meter shots (TALVOK_DEV exactly 1), which also
// show the frame data, the overlay's HUD preview, and the memory dumps of the frame end, which
// need no developer mode.
void read_developer_switches(GpuState& g) {
  g.captures.memory_dumps = parse_memory_dumps(env_text("TALVOK_MEMORY_DUMP"));
  live_switches().hud_preview = hud_preview_mode(env_text("TALVOK_DEV_HUD_PREVIEW"));
  if (env_text("TALVOK_DEV") == "1" && env_text("TALVOK_DEV_METER_SHOT") == "1") {
    g.captures.meter_shots = true;
    set_frame_data_display(true);
  }
  if (!env_text("TALVOK_DEV").starts_with('1')) return;
  g.views.follow.near_distance = switch_float(env_text("TALVOK_FOLLOW_NEAR"), 0, 10, g.views.follow.near_distance);
  g.cutscene_audit.on = env_text("TALVOK_DEV_CUTSCENE_AUDIT").starts_with('1');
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

bool write_vulkan_shot(const std::string& path, const kelprun::u8* rgb, int width, int height) {
  return write_png_rgb(path, std::span(rgb, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3),
                       width, height);
}

// The Vulkan renderer on the window (off screen without one), its settings and its paths.
void start_vulkan(SettingsState& settings) {
  VulkanPathState& v = gpu_state().vulkan;
  vulkan_set_frame_number_source(gpu_frame_number);
  vulkan_set_shot_writer(write_vulkan_shot);
  v.presenting = host_window_open() && start_window_vulkan_presenter();
  v.running = v.presenting || (!host_window_open() && vulkan_start(nullptr));
  if (!v.running) return;
  hand_graphics_to_vulkan(settings.live);
  // TALVOK_TEXTURE_UPSCALE, when given, replaces the setting.
  if (const std::string_view factor = env_text("TALVOK_TEXTURE_UPSCALE"); !factor.empty()) {
    settings.live.texture_upscale = normal_texture_upscale(kelprun::read_decimal(factor));
  }
  vulkan_set_texture_upscale(settings.live.texture_upscale);
  settings.upscale_textures = vulkan_set_texture_upscale;
  // Large textures are enlarged in bands on the render threads, from this thread only; the
  // bands are handed out to whichever threads join.
  set_upscale_band_runner(
      [](int count, const std::function<void(int)>& band) {
        std::atomic<int> next{0};
        render_pool().share([&] {
          for (int i = next++; i < count; i = next++) band(i);
        });
      },
      std::this_thread::get_id(), std::thread::hardware_concurrency());
  v.draw_2d = !env_text("TALVOK_VULKAN_2D").starts_with('0');
  v.native_on = v.draw_2d && !env_text("TALVOK_VULKAN_3D").starts_with('0');
  v.verify = v.draw_2d && env_text("TALVOK_VULKAN_VERIFY").starts_with('1');
  v.keep_on_gpu = v.native_on && !v.verify && !env_text("TALVOK_VULKAN_KEEP").starts_with('0');
  if (const std::string_view log = env_text("TALVOK_RENDER_PATH_LOG"); !log.empty()) {
    v.render_path_log.reset(std::fopen(std::string(log).c_str(), "w"));
    if (v.render_path_log) std::fputs("frame,path,reason\n", v.render_path_log.get());
  }
  set_frame_step(FrameStepName::render_path_log, [](kelprun::Runtime&, const ShownFramebuffer&) {
    render_path_step(gpu_state().vulkan, gpu_frame_number());
  });
}

std::string vulkan_mode_line(const VulkanPathState& v) {
  std::string mode = !v.draw_2d ? "its drawing is off (TALVOK_VULKAN_2D=0): the software renderer draws"
                     : v.native_on
                         ? "frames of clears and plain 2D as the software renderer draws them, everything else by the "
                           "GPU's own rasterizer"
                         : "frames of clears and plain 2D; the software renderer draws the rest (TALVOK_VULKAN_3D=0)";
  if (v.verify) mode += "; everything it draws is also drawn by the software renderer and compared";
  return "[gpu] renderer: Vulkan (" + mode + ")";
}

// The software renderer unless Vulkan is chosen and starts; the render scale limited to what
// the running renderer draws.
void choose_renderer(SettingsState& settings) {
  const bool vulkan_chosen = settings.live.renderer == 1;
  if (vulkan_chosen) start_vulkan(settings);
  const VulkanPathState& v = gpu_state().vulkan;
  // Above 3 only Vulkan's own rasterizer draws.
  settings.vulkan_draws_3d = v.running && v.native_on;
  const int drawable = drawable_render_scale(settings.live.render_scale, settings.vulkan_draws_3d);
  if (drawable != settings.live.render_scale) {
    std::printf("[gpu] render scale %d needs the Vulkan renderer drawing 3D; using %d\n", settings.live.render_scale,
                drawable);
    settings.live.render_scale = drawable;
  }
  const std::string line = v.running    ? vulkan_mode_line(v)
                           : vulkan_chosen ? "[gpu] renderer: Vulkan is chosen but could not start; using the software renderer"
                                           : "[gpu] renderer: software";
  std::printf("%s\n", line.c_str());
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
  // The stage looks' mode: 0 off, 1 the look, 2 the strong look; unset or no number keeps 1.
  settings.live.stage_atmosphere =
      switch_integer(env_text("TALVOK_STAGE_ATMOSPHERE"), 0, 2, settings.live.stage_atmosphere);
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
  // Only exactly "0" keeps the mesh pack's rows on the calling thread.
  set_mesh_threads(env_text("TALVOK_MESH_THREADS") != "0");
  if (const std::string_view frames = env_text("TALVOK_RENDER_FRAMES"); !frames.empty()) {
    if (const std::optional<RenderFrames> range = parse_render_frames(frames)) g.raster.render_frames = *range;
  }
  g.frame.render_this_frame = picture_needed(1);
  install_gpu_frame_steps();
  set_frame_end(frame_end);
  g.frame.renderer_initialised = true;
}

}  // namespace talvok
