#include "talvok/gpu/frame_steps.h"

#include <array>
#include <utility>

#include "kelprun/hook_registry.h"

namespace talvok {
namespace {

using enum FrameStepName;

// The order the frame end runs its steps in: everything up to count_frame sees the frame
// number of the frame being ended, everything after it the new one.
constexpr std::array<FrameStepName, kFrameStepCount> kFrameStepOrder = {
    flush_draws,
    render_path_log,
    merge_holds,
    local_play,
    memory_dump,
    surfaces,
    vulkan_surface_textures,
    position_log,
    object_log,
    cutscene_audit,
    start_positions,
    position_reset,
    infinite_spirit,
    fighter_pokes,
    frame_data_panel,
    offline_set,
    follow_camera,
    royale_camera,
    count_frame,
    recorders,
    draws_by_state,
    rendered_frame,
    depth_range,
    frame_tap,
    clear_in_between_surface,
    present,
    sixty_fps_decision,
    in_between_tables,
    self_test,
    next_picture,
};

constexpr bool every_step_once() {
  std::array<int, kFrameStepCount> seen{};
  for (const FrameStepName name : kFrameStepOrder) {
    const auto index = static_cast<std::size_t>(name);
    if (index >= kFrameStepCount || seen[index]++ != 0) return false;
  }
  return true;
}
static_assert(every_step_once(), "the order table names every frame step exactly once");

using Installed = kelprun::HookRegistry<std::array<FrameStep, kFrameStepCount>>;

}  // namespace

void set_frame_step(FrameStepName name, FrameStep step) {
  Installed::calls()[static_cast<std::size_t>(name)] = std::move(step);
}

void reset_frame_steps() { Installed::reset(); }

void run_frame_steps(kelprun::Runtime& runtime, const ShownFramebuffer& shown) {
  for (const FrameStepName name : kFrameStepOrder) {
    const FrameStep& step = Installed::calls()[static_cast<std::size_t>(name)];
    if (step) step(runtime, shown);
  }
}

}  // namespace talvok
