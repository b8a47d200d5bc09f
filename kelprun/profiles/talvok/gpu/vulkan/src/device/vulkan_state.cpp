/*
 * Holds the renderer's process-wide data: a VulkanState that is replaced at a reset, and a
 * VulkanKept that reset_vulkan_state leaves alone. Callbacks set from outside supply the frame
 * number and the light-frame flag, with 0 and false as answers while none is set.
 */
#include "device/vulkan_state.h"

namespace talvok {

namespace {
VulkanState state;
VulkanKept kept;
u64 (*frame_number_source)() = nullptr;
std::atomic<bool (*)()> light_frame_source{nullptr};
}  // namespace

VulkanState& vulkan_state() { return state; }
VulkanKept& vulkan_kept() { return kept; }

std::recursive_mutex& vulkan_mutex() {
  // Recursive, so a function holding the lock can call another that takes it.
  static std::recursive_mutex mutex;
  return mutex;
}

// Carries the settings and counters over and returns the rest to defaults. It destroys no Vulkan
// objects itself, so destroy_vulkan_device has to come first while the handles are still known.
void reset_vulkan_state() {
  VulkanState fresh;
  fresh.graphics = state.graphics;
  fresh.upscale_factor = state.upscale_factor;
  fresh.texture_budget = state.texture_budget;
  fresh.counters = state.counters;
  state = std::move(fresh);
}

void vulkan_set_frame_number_source(u64 (*frame_number)()) { frame_number_source = frame_number; }
u64 vulkan_frame_number() { return frame_number_source != nullptr ? frame_number_source() : 0; }

void vulkan_set_light_frame_source(bool (*light_frame)()) { light_frame_source = light_frame; }
bool vulkan_light_frame() {
  // One load into a local, so the null test and the call use the same pointer even if another
  // thread changes the source.
  bool (*const source)() = light_frame_source;
  return source != nullptr && source();
}

void reset_vulkan_kept_for_tests() {
  // Unlike reset_vulkan_state, this drops the settings and counters too.
  state = VulkanState{};
  kept.fence_wait_time = 0;
  kept.native_job_time = 0;
  kept.present_time = 0;
  kept.jobs_not_waited = 0;
  kept.jobs_waited_later = 0;
  kept.late_wait_time = 0;
  kept.job_pending = false;
}

}  // namespace talvok
