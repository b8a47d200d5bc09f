#pragma once
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kelprun/types.h"
#include "talvok/gpu/frame_capture_state.h"

namespace talvok {

// The GPU layer's record of the Vulkan renderer's paths: the switches fixed at start-up, the
// frame's path bits and software reason, the render-path log and the comparison counters.
struct VulkanPathState {
  bool running = false;      // the Vulkan renderer started
  bool presenting = false;   // it presents to the host window
  bool draw_2d = false;      // TALVOK_VULKAN_2D
  bool native_on = false;    // TALVOK_VULKAN_3D; off for the run after a failed draw
  bool native_failed_this_frame = false;  // it went off in this frame (a draw or a download failed)
  bool verify = false;       // TALVOK_VULKAN_VERIFY
  bool keep_on_gpu = false;  // TALVOK_VULKAN_KEEP: framebuffers stay on the GPU between batches

  kelprun::u32 render_path_flags = 0;  // 1 Vulkan as software, 2 software, 4 Vulkan's own rasterizer
  const char* render_path_reason = nullptr;
  int render_path_last = -1;
  std::string render_path_last_reason;
  kelprun::u64 render_path_run_start = 0;
  std::array<kelprun::u64, 8> frames_by_path{};
  std::map<std::string, kelprun::u64> software_reasons;
  std::unique_ptr<std::FILE, FileCloser> render_path_log;

  std::optional<int> exact_scale;  // TALVOK_VULKAN_EXACT_SCALE, read at the first flush

  // The exact path against software (verification on): totals, and the frame's pending
  // differences that the render-path step takes.
  kelprun::u64 pixels_compared = 0;
  kelprun::u64 pixels_differing_this_frame = 0;
  std::string first_difference;
  kelprun::u64 frames_compared = 0;
  kelprun::u64 frames_differing = 0;
  kelprun::u64 pixels_differing = 0;
  kelprun::u64 difference_lines = 0;

  // Vulkan's own rasterizer against software (verification on), pixels.
  kelprun::u64 native_same = 0;
  kelprun::u64 native_within_one = 0;
  kelprun::u64 native_further = 0;
  std::array<kelprun::u64, 3> previous{};
  kelprun::u64 own_frames = 0;
  double worst_fraction = 0;
  kelprun::u64 worst_frame = 0;

  kelprun::u64 host_time_ns = 0;  // spent in the exact and native paths
};

}  // namespace talvok
