/*
 * Supplies the work done when a frame ends: draws are flushed, the frame is counted, logged,
 * tapped and presented, and the next one is prepared. install_gpu_frame_steps registers each piece
 * under a name, and frame_end runs them all with the framebuffer being shown. The steps pass
 * results to each other only through the shared GpuState, so their order matters, and several of
 * them leave values that are read one frame later.
 */
#include <cstdio>
#include <functional>
#include <utility>

#include "diagnostics/frame_captures.h"
#include "diagnostics/frame_log.h"
#include "diagnostics/gpu_self_test.h"
#include "talvok/gpu/frame_steps.h"
#include "talvok/gpu/frame_tap.h"
#include "kelprun/runtime.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/pass_shot.h"
#include "talvok/gpu/present_frame.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/settings/settings_state.h"
#include "texture/surface_texture.h"

namespace talvok {
namespace {

void flush_step(kelprun::Runtime& runtime, const ShownFramebuffer&) { flush_draws(runtime); }

void surfaces_step(kelprun::Runtime& runtime, const ShownFramebuffer&) { surfaces_frame_end(runtime); }

void surface_textures_step(kelprun::Runtime&, const ShownFramebuffer&) { end_surface_texture_frame_step(); }

void count_frame_step(kelprun::Runtime&, const ShownFramebuffer&) { ++gpu_state().frame_number; }

// The frame's draws by state, when it is the one TALVOK_GPU_DUMP_FRAME names.
void draws_by_state_step(kelprun::Runtime&, const ShownFramebuffer&) {
  GpuState& g = gpu_state();
  GeCensus& census = g.census;
  // A dump_frame of 0 means no dump is wanted, so a frame numbered 0 can't be chosen.
  if (census.dump_frame == 0 || census.dump_frame != g.frame_number) return;
  std::fputs(draws_by_state_report(census.draws_by_state, g.frame_number, render_scale()).c_str(), stdout);
  census.draws_by_state.clear();
}

// What a frame whose picture is needed does with it: logs it, counts it, dumps it when
// scheduled, runs a pending pass shot and remembers it as the last displayed framebuffer.
void rendered_frame_step(kelprun::Runtime& runtime, const ShownFramebuffer& shown) {
  GpuState& g = gpu_state();
  // next_picture_step set this flag at the end of the previous frame, so it must be read before
  // that step overwrites it. When a frame is skipped, the displayed framebuffer stays that of the
  // last rendered one.
  if (!g.frame.render_this_frame) return;
  write_frame_log_line(g, g.frame_number);
  ++g.raster.rendered_frames;
  if (screenshot_scheduled(g.frame_number)) frame_dump(runtime, shown.address, shown.stride, shown.format);
  handle_pass_shot_request(runtime, shown.address, shown.stride, shown.format);
  g.surfaces.displayed = {shown.address, shown.stride, static_cast<i32>(shown.format)};
}

void depth_range_step(kelprun::Runtime&, const ShownFramebuffer&) {
  PassShotView& shot = gpu_state().pass_shot;
  // An empty range, with the minimum above the maximum: taking the min and max with a first depth
  // of 500 makes both ends 500.
  shot.fighter_depth_min = 1.0e30f;
  shot.fighter_depth_max = 0;
}

bool frame_hidden(u64 frame) {
  const DrawHooks& hooks = draw_hooks();
  // Without the hook no frame counts as hidden.
  return hooks.frame_run_again_hidden && hooks.frame_run_again_hidden(frame);
}

// A frame with no window is presented only while a host screen is asked for, with no picture.
void present_step(kelprun::Runtime& runtime, const ShownFramebuffer& shown) {
  // A hidden frame leaves the host screen alone; it does not even send the empty picture.
  if (frame_hidden(gpu_state().frame_number)) return;
  if (host_window_open()) {
    present_frame(runtime, shown.address, shown.stride, shown.format);
  } else if (host_screen_wanted()) {
    host_present(PresentedPicture{});
  }
}

void clear_in_between_surface_step(kelprun::Runtime&, const ShownFramebuffer&) {
  // present_frame sets this id only when an in-between picture qualifies. It has to be cleared
  // before presenting: left alone, show_native_frame could show an older frame's surface, and
  // cleared afterwards, the new choice would be lost.
  gpu_state().in_between.in_between_surface = 0;
}

// A hook that is not installed answers false.
bool hook_says(const std::function<bool()>& hook) { return hook && hook(); }

void sixty_fps_decision_step(kelprun::Runtime&, const ShownFramebuffer&) {
  GpuState& g = gpu_state();
  const VulkanPathState& v = g.vulkan;
  const DrawHooks& hooks = draw_hooks();
  SixtyFpsConditions c;
  // With no settings attached the rate is taken as 30.
  c.frame_rate = g.captures.settings != nullptr ? g.captures.settings->live.frame_rate : 30;
  c.vulkan_running = v.running;
  c.draw_2d = v.draw_2d;
  c.native_on = v.native_on;
  c.keep_on_gpu = v.keep_on_gpu;
  c.verify = v.verify;
  c.window_open = host_window_open();
  c.vulkan_presents = v.presenting;
  c.fallback_over = window_sixty_fps_allowed();
  c.next_resimulated = hook_says(hooks.next_frame_resimulated);
  c.sixty_hz_mode = hook_says(hooks.sixty_hz_mode);
  // Only the wish for the next frame is stored here; in_between_tables_step makes it current. If
  // that step ran first, the decision would take effect a frame late.
  g.in_between.next_active = sixty_fps_mode(c);
}

void in_between_tables_step(kelprun::Runtime&, const ShownFramebuffer&) {
  InBetweenState& s = gpu_state().in_between;
  // The rotation is given the flag of the frame that just ended, so it comes before the flag is
  // replaced. Presenting must also be over by now, because choose_in_between reads the active,
  // drawn and failed flags that are reset below.
  rotate_in_between_tables(s, s.in_between_active);
  s.in_between_active = s.next_active;
  s.in_between_drawn = false;
  s.in_between_failed = false;
}

void self_test_step(kelprun::Runtime& runtime, const ShownFramebuffer& shown) {
  const GpuState& g = gpu_state();
  // 0 turns the self test off.
  if (g.surfaces.self_test_frame != 0 && g.surfaces.self_test_frame == g.frame_number) {
    gpu_self_test(runtime, shown.address);
  }
}

void next_picture_step(kelprun::Runtime&, const ShownFramebuffer&) {
  GpuState& g = gpu_state();
  // Decided one frame ahead, so the answer is ready before the next frame's draws arrive: with
  // frame_number at 41, this asks about frame 42.
  g.frame.render_this_frame = picture_needed(g.frame_number + 1);
}

}  // namespace

bool picture_needed(u64 frame) {
  // Being hidden outweighs every reason below, including a scheduled screenshot.
  if (frame_hidden(frame)) return false;
  return host_window_open() || frame_tap_installed() || screenshot_scheduled(frame) ||
         gpu_state().raster.render_frames.contains(frame);
}

void install_gpu_frame_steps() {
  using enum FrameStepName;
  using Step = void (*)(kelprun::Runtime&, const ShownFramebuffer&);
  const std::pair<FrameStepName, Step> steps[] = {
      {flush_draws, flush_step},
      {memory_dump, memory_dump_step},
      {surfaces, surfaces_step},
      {vulkan_surface_textures, surface_textures_step},
      {count_frame, count_frame_step},
      {draws_by_state, draws_by_state_step},
      {rendered_frame, rendered_frame_step},
      {depth_range, depth_range_step},
      {frame_tap, frame_tap_step},
      {clear_in_between_surface, clear_in_between_surface_step},
      {present, present_step},
      {sixty_fps_decision, sixty_fps_decision_step},
      {in_between_tables, in_between_tables_step},
      {self_test, self_test_step},
      {next_picture, next_picture_step},
  };
  // The order of this table has no effect on the order of execution: run_frame_steps follows the
  // numeric values of the names, so a step is moved by changing the enum.
  for (const auto& [name, step] : steps) set_frame_step(name, step);
}

void frame_end(kelprun::Runtime& runtime, u32 address, u32 stride, u32 format) {
  run_frame_steps(runtime, ShownFramebuffer{address, stride, format});
}

}  // namespace talvok
