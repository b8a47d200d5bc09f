/*
 * Forms the renderer's outer interface: calls take the shared lock, check how far the renderer has
 * come up, and pass the work to the device, batch, native and present code. The lock is recursive
 * because some of these functions call each other while holding it. Settings are only stored in
 * the shared state, where later draws and presents find them, and may be set before the start.
 * Calls that drop textures or surfaces wait for submitted work first, since the GPU may still be
 * reading them. Only vulkan_timings runs without the lock.
 */
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <mutex>

#include "batch/batch_pipeline.h"
#include "batch/batch_submit.h"
#include "device/device_choice.h"
#include "device/device_start.h"
#include "device/injected_failure.h"
#include "device/validation.h"
#include "device/vulkan_support.h"
#include "kelprun/env.h"
#include "kelprun/saturating_numbers.h"
#include "native/command_slots.h"
#include "native/native_frame.h"
#include "native/native_textures.h"
#include "native/surface_images.h"
#include "native/surface_textures.h"
#include "native/surface_transfers.h"
#include "present/present.h"
#include "present/present_shots.h"
#include "talvok/edge_scaler/upscale_service.h"
#include "talvok/platform/host_window.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The result is at least 1, so a setting of 0 counts as single sampling. With graphics switched
// off the MSAA setting is ignored: off with 4 gives 1, on with 4 gives 4.
int msaa_samples_of(const GraphicsSettings& graphics) {
  return graphics.graphics ? std::max(1, graphics.graphics_msaa) : 1;
}

// Reads totals that the reset in vulkan_stop clears, so it has to run before that reset.
void print_stop_lines(const VulkanState& v, const VulkanKept& k) {
  for (int row = 0; row < 2; ++row) {
    const PictureGpuTime& t = picture_gpu_time(row);
    // Skipping rows without pictures also keeps n from being 0 in the divisions below.
    if (t.pictures == 0 || v.timestamp_period <= 0) continue;
    const double n = static_cast<double>(t.pictures);
    std::cout << "Vulkan GPU time a picture, " << (row == 0 ? "without" : "with the graphics") << " (" << t.pictures
              << " pictures): " << t.before_ms / n << " ms before the picture's pass (the effects' passes), "
              << t.pass_ms / n << " ms the picture's pass\n";
  }
  if (v.textures_enlarged != 0) {
    const UpscaleStats u = upscale_stats();
    std::cout << "Vulkan texture upscale: " << v.textures_enlarged << " textures uploaded enlarged (" << u.upscales
              << " enlarged, " << (u.upscales != 0 ? u.upscale_time / u.upscales / 1000 : 0) << " us each; "
              << u.cache_hits << " taken from the cache), " << v.budget_passes
              << " times the kept textures passed the budget\n";
  }
  // The total is in nanoseconds and is printed in microseconds, rounded down: 3,000,000 over 4
  // waits gives 750.
  const u64 late = k.jobs_waited_later != 0 ? k.late_wait_time / k.jobs_waited_later / 1000 : 0;
  std::cout << "Vulkan: " << v.frames_presented << " frames presented, " << v.swapchains_made << " swapchains made, "
            << v.frames_not_shown << " frames not shown (no window area); " << k.jobs_not_waited
            << " native jobs not waited for at once, " << k.jobs_waited_later << " of them waited for later, " << late
            << " us a wait\n";
  const MsaaCounters& m = v.msaa;
  // The not_off count alone does not bring up this line, so a run with MSAA off throughout prints
  // nothing here.
  if (m.drawn != 0 || m.not_cpu != 0 || m.not_twins != 0) {
    std::cout << "Vulkan MSAA: " << m.drawn << " jobs drawn multisampled; not: " << m.not_cpu
              << " (pixels brought from or taken to the CPU), " << m.not_twins << " (the twins did not hold the picture), "
              << m.not_off << " (MSAA off or Classic); " << m.depth_copies << " depth copies\n";
  }
  std::cout << std::flush;
}

}  // namespace

// A second start returns true and ignores its window; changing the window needs a stop first.
bool vulkan_start(platform::HostWindow* window) {
  const Lock lock(vulkan_mutex());
  VulkanState& v = vulkan_state();
  if (v.started) return true;
  if (!create_vulkan_device(window)) {
    // Takes down whatever the failed creation left behind. As started is still false, the closing
    // totals are not printed.
    vulkan_stop();
    return false;
  }
  v.started = true;
  // A stop puts msaa_samples back to 1 but keeps graphics, so the value is worked out again at
  // each start.
  v.msaa_samples = msaa_samples_of(v.graphics);
  if (window != nullptr) {
    std::printf("[vulkan] started on %s, present mode %s\n", v.device_name.c_str(), present_mode_name(v.present_mode));
  } else {
    std::printf("[vulkan] started on %s with no window: it draws off screen only\n", v.device_name.c_str());
  }
  std::fflush(stdout);
  return true;
}

// Also works when the renderer never started or only got half way. The order matters: submissions
// finish before the device goes, and the totals and the window are read before the reset wipes
// them.
void vulkan_stop() {
  const Lock lock(vulkan_mutex());
  VulkanState& v = vulkan_state();
  const bool was_started = v.started;
  if (v.device != VK_NULL_HANDLE) wait_submissions();
  destroy_vulkan_device();
  if (was_started) print_stop_lines(v, vulkan_kept());
  if (v.window_handed) v.window->hand_to_vulkan(false);
  reset_picture_gpu_time();
  reset_vulkan_state();
}

bool vulkan_started() {
  const Lock lock(vulkan_mutex());
  return vulkan_state().started;
}

bool vulkan_device_lost() {
  const Lock lock(vulkan_mutex());
  return vulkan_state().device_lost;
}

// The timer is declared after the lock, so time spent waiting for the mutex is not counted as
// present time.
bool vulkan_present(const u32* pixels, int width, int height, int dest_x, int dest_y, int dest_w, int dest_h) {
  const Lock lock(vulkan_mutex());
  ScopeTimer timer(vulkan_kept().present_time);
  return present_picture_now(pixels, width, height, dest_x, dest_y, dest_w, dest_h);
}

bool vulkan_present_host_screen(const u32* pixels, int width, int height, int dest_x, int dest_y, int dest_w,
                                int dest_h) {
  const Lock lock(vulkan_mutex());
  VulkanState& v = vulkan_state();
  // The flag covers this one present. The lock is held until it is cleared, so no other thread's
  // present can pick it up; vulkan_present takes the same mutex again, which needs it to be
  // recursive.
  v.host_screen = true;
  const bool shown = vulkan_present(pixels, width, height, dest_x, dest_y, dest_w, dest_h);
  v.host_screen = false;
  return shown;
}

void vulkan_show_surface(u32 surface, const u32* pixels) {
  const Lock lock(vulkan_mutex());
  vulkan_state().shown_surface = surface;
  vulkan_state().shown_pixels = pixels;
}

void vulkan_set_graphics(const GraphicsSettings& settings) {
  const Lock lock(vulkan_mutex());
  VulkanState& v = vulkan_state();
  v.graphics = settings;
  v.msaa_samples = msaa_samples_of(settings);
}

void vulkan_set_alt_art(bool on) {
  const Lock lock(vulkan_mutex());
  VulkanState& v = vulkan_state();
  v.alt_art = on;
  v.msaa_samples = msaa_samples_of(v.graphics);
}

// Stores the pointer without copying the pixels, so the buffer stays the caller's and must outlive
// its use here. A stop clears it, and the overlay has to be set again after a restart.
void vulkan_set_overlay(const u32* pixels, int width, int height, u64 version) {
  const Lock lock(vulkan_mutex());
  VulkanState& v = vulkan_state();
  v.overlay_pixels = pixels;
  v.overlay_width = width;
  v.overlay_height = height;
  v.overlay_version = version;
}

const u32* vulkan_overlay_picture() {
  const Lock lock(vulkan_mutex());
  return vulkan_state().overlay_pixels;
}

void vulkan_set_texture_upscale(int factor) {
  const Lock lock(vulkan_mutex());
  VulkanState& v = vulkan_state();
  // Only 1, 2 and 4 are used, rounding down: 0 becomes 1, 3 becomes 2, 7 becomes 4.
  const int normal = factor >= 4 ? 4 : factor < 2 ? 1 : 2;
  if (const std::string_view budget = kelprun::env_text("TALVOK_TEXTURE_BUDGET_MB"); !budget.empty()) {
    // The budget is read before the early return below, so it is updated even when the factor
    // stays the same. It is held in bytes and limited to 64 to 8192 MB: 16 becomes 64 MB, or
    // 67,108,864 bytes.
    v.texture_budget = static_cast<u64>(std::clamp(kelprun::read_decimal(budget), 64, 8192)) * 1048576;
  }
  if (normal == v.upscale_factor) return;
  v.upscale_factor = normal;
  // Textures already uploaded have the old factor's size, so they are dropped and made again at
  // the new one. Before the start there are none, and storing the factor is enough.
  if (v.started && v.native_ready) {
    wait_submissions();
    drop_native_textures();
  }
  if (normal < 2) {
    std::printf("[vulkan] texture upscale off\n");
  } else {
    std::printf("[vulkan] texture upscale %dx (edge-directed)\n", normal);
  }
}

void vulkan_end_frame() {
  const Lock lock(vulkan_mutex());
  const VulkanState& v = vulkan_state();
  if (v.started && v.native_ready) end_surface_texture_frame();
}

bool vulkan_draw_2d(const Batch2DJob& job) {
  const Lock lock(vulkan_mutex());
  const VulkanState& v = vulkan_state();
  if (!v.started) return false;
  // The 2D path has a command buffer and fence of its own, so native work is finished before its
  // batch is submitted.
  if (v.native_ready) wait_submissions();
  return v.started && v.batch.ready && submit_2d_batches(job);
}

bool vulkan_draw_native(const NativeFrameJob& job) {
  const Lock lock(vulkan_mutex());
  VulkanState& v = vulkan_state();
  // Worked out again for each job, so a changed setting applies from the next one. A
  // max_anisotropy of 1 or less leaves it off whatever the setting says.
  v.anisotropic_on = v.graphics.graphics && v.graphics.graphics_anisotropic && v.max_anisotropy > 1.0f;
  if (!v.started || !v.native_ready) return false;
  return render_native_frame(job);
}

void vulkan_drop_surfaces() {
  const Lock lock(vulkan_mutex());
  const VulkanState& v = vulkan_state();
  if (!v.started || !v.native_ready) return;
  wait_submissions();
  drop_surface_images();
}

void vulkan_drop_surface(u32 surface) {
  const Lock lock(vulkan_mutex());
  const VulkanState& v = vulkan_state();
  if (!v.started || !v.native_ready) return;
  wait_submissions();
  drop_surface_image(surface);
}

void vulkan_drop_textures() {
  const Lock lock(vulkan_mutex());
  const VulkanState& v = vulkan_state();
  if (!v.started) return;
  if (v.native_ready) wait_submissions();
  if (v.batch.ready) {
    // The wait above runs only with the native path and concerns its submissions; the idle device
    // wait covers work that uses the batch textures.
    timed_device_wait();
    drop_batch_textures();
  }
  if (v.native_ready) drop_native_textures();
}

namespace {

// Started with the native path's resources, and every submission waited for.
bool native_idle() {
  // Callers put this first in an && chain, so the wait is over before the copy or download begins,
  // and neither begins when the native path is not up.
  const VulkanState& v = vulkan_state();
  if (!v.started || !v.native_ready) return false;
  wait_submissions();
  return true;
}

bool native_ready() {
  const VulkanState& v = vulkan_state();
  return v.started && v.native_ready;
}

}  // namespace

bool vulkan_copy_surface(u32 source, u32 target) {
  const Lock lock(vulkan_mutex());
  return native_idle() && copy_surface_image(source, target);
}

bool vulkan_read_surface(u32 surface, void* destination, u64 length) {
  const Lock lock(vulkan_mutex());
  return native_idle() && download_surface(surface, destination, length);
}

// Uses the check that does not wait, so starting a readback does not first stall on earlier
// submissions. The slot returned is what vulkan_finish_readback takes; -1 means there is none.
int vulkan_begin_readback(u32 surface) {
  const Lock lock(vulkan_mutex());
  return native_ready() ? start_surface_readback(surface) : -1;
}

const kelprun::u16* vulkan_finish_readback(int slot) {
  const Lock lock(vulkan_mutex());
  return native_ready() ? finish_surface_readback(slot) : nullptr;
}

int vulkan_surface_texture(u32 surface) {
  const Lock lock(vulkan_mutex());
  // Texture ids count from 1, which leaves 0 free to mean no texture.
  if (!native_ready()) return 0;
  next_command_slot();
  return surface_as_texture(surface);
}

// The totals are atomics, so a caller is not held up behind a long draw or present. The three
// loads are separate and may not belong to the same instant. Nanoseconds become milliseconds:
// 16,600,000 gives 16.6.
double vulkan_timings(double out[3]) {
  const VulkanKept& k = vulkan_kept();
  out[0] = static_cast<double>(k.native_job_time.load(std::memory_order_relaxed)) / 1e6;
  out[1] = static_cast<double>(k.fence_wait_time.load(std::memory_order_relaxed)) / 1e6;
  out[2] = static_cast<double>(k.present_time.load(std::memory_order_relaxed)) / 1e6;
  return out[2];
}

VulkanCounters vulkan_stats() {
  const Lock lock(vulkan_mutex());
  return vulkan_state().counters;
}

void reset_vulkan_for_tests() {
  const Lock lock(vulkan_mutex());
  // The stop comes first because its closing lines still read the kept totals that the next call
  // clears.
  vulkan_stop();
  reset_vulkan_kept_for_tests();
  reset_validation_for_tests();
  reset_frame_cost_log_for_tests();
  reset_native_frame_for_tests();
  reset_present_shots_for_tests();
  reset_injected_failure_for_tests();
}

}  // namespace talvok
