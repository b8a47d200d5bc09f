/*
 * Keeps account of which renderer drew each frame and how far Vulkan's pixels are from the
 * software rasterizer's. Drawing code leaves flags, a reason and pixel counts in the shared path
 * state; render_path_step folds them into running totals once a frame, reports changes and then
 * clears the per-frame fields. vulkan_path_stats_text later turns the totals into text without
 * changing them.
 */
#include "diagnostics/render_path.h"

#include <cstdio>

#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

namespace {

using kelprun::u64;

// Indexed by the low three flag bits, so the order is fixed: 1 is Vulkan working as the software
// renderer does, 2 is software, 4 is Vulkan's own rasterizer. Flags of 6 are 4 + 2 and read
// "Vulkan and software".
constexpr const char* kPathNames[8] = {"nothing",
                                       "Vulkan (as software)",
                                       "software",
                                       "Vulkan (as software) and software",
                                       "Vulkan",
                                       "Vulkan (as software) and Vulkan",
                                       "Vulkan and software",
                                       "Vulkan (as software), Vulkan and software"};


}  // namespace

void render_path_step(VulkanPathState& v, u64 frame_number) {
  const int path = static_cast<int>(v.render_path_flags & 7);
  // A reason counts only if software drew something. It is copied into a string because the
  // pointer is cleared at the end of the step.
  const std::string reason = (path & 2) != 0 && v.render_path_reason != nullptr ? v.render_path_reason : "";
  ++v.frames_by_path[static_cast<std::size_t>(path)];
  if ((path & 2) != 0) ++v.software_reasons[reason.empty() ? "Vulkan's drawing being off" : reason];
  if (v.render_path_log) {
    std::fprintf(v.render_path_log.get(), "%llu,%s,%s\n", static_cast<unsigned long long>(frame_number + 1),
                 kPathNames[path], reason.c_str());
  }
  // Frames with nothing drawn don't end a run, so a blank frame between two alike ones prints no
  // line. When a run that began at frame 11 changes with frame_number 20, the line announces frame
  // 21 and sums up frames 11 to 20.
  if (path != 0 && (path != v.render_path_last || reason != v.render_path_last_reason) && v.draw_2d) {
    std::string line = "[gpu] frame " + std::to_string(frame_number + 1) + ": drawn by " + kPathNames[path];
    if (!reason.empty()) line += " (software for " + reason + ")";
    if (v.render_path_last > 0) {
      line += "; frames " + std::to_string(v.render_path_run_start) + " to " + std::to_string(frame_number) + ": " +
              kPathNames[v.render_path_last];
    }
    std::printf("%s\n", line.c_str());
    v.render_path_last = path;
    v.render_path_last_reason = reason;
    v.render_path_run_start = frame_number + 1;
  }
  if (v.verify && (path & 1) != 0) ++v.frames_compared;
  if (v.verify && v.pixels_differing_this_frame != 0) {
    ++v.frames_differing;
    v.pixels_differing += v.pixels_differing_this_frame;
    // Caps the printed lines at 40; the totals above go on counting.
    if (v.difference_lines < 40) {
      ++v.difference_lines;
      std::printf("[gpu] frame %llu: %llu pixels differ between Vulkan and the software rasterizer, %s\n",
                  static_cast<unsigned long long>(frame_number + 1),
                  static_cast<unsigned long long>(v.pixels_differing_this_frame), v.first_difference.c_str());
    }
  }
  if (v.verify && (path & 4) != 0) {
    ++v.own_frames;
    // The native counts only ever accumulate here, so this frame's share is what they gained since
    // the previous step. Going from 400, 70, 10 to 900, 80, 20 makes 520 pixels compared, 10 of
    // them further off, a fraction of about 1.9%.
    const u64 compared = v.native_same + v.native_within_one + v.native_further - v.previous[0] - v.previous[1] -
                         v.previous[2];
    if (compared != 0) {
      const double fraction = static_cast<double>(v.native_further - v.previous[2]) / static_cast<double>(compared);
      // A strict comparison, so among equally bad frames the first one is kept.
      if (fraction > v.worst_fraction) {
        v.worst_fraction = fraction;
        v.worst_frame = frame_number + 1;
      }
    }
  }
  // Has to come after the comparison above, which needs the old totals, and runs on every step so
  // that the next difference covers one frame.
  v.previous = {v.native_same, v.native_within_one, v.native_further};
  v.pixels_differing_this_frame = 0;
  v.first_difference.clear();
  v.render_path_flags = 0;
  v.render_path_reason = nullptr;
  v.native_failed_this_frame = false;
}

std::string vulkan_path_stats_text(const VulkanPathState& v, const NativeSurfaceCounters& kept, u64 rendered_frames) {
  if (!v.running || !v.draw_2d) return "";
  // The eight flag combinations are grouped so that each is counted once. Frames drawn by both
  // Vulkan ways, f[5], go with Vulkan's own rasterizer; every mix with software goes under both in
  // one frame.
  const auto& f = v.frames_by_path;
  std::string text = "  frames by who drew them: Vulkan as the software renderer does " + std::to_string(f[1]) +
                     ", Vulkan's own rasterizer " + std::to_string(f[4] + f[5]) + ", software " + std::to_string(f[2]) +
                     ", software and Vulkan in one frame " + std::to_string(f[3] + f[6] + f[7]) + ", nothing drawn " +
                     std::to_string(f[0]) + "\n";
  for (const auto& [reason, frames] : v.software_reasons) {
    text += "    software because of " + reason + ": " + std::to_string(frames) + " frames\n";
  }
  if (v.keep_on_gpu) {
    text += "  framebuffers kept on the GPU: " + std::to_string(kept.taken) + " taken there, " +
            std::to_string(kept.brought_back) + " brought back, " + std::to_string(kept.shown) +
            " frames shown straight from it\n";
  }
  const VulkanCounters c = vulkan_stats();
  // Leaves out frames with nothing drawn and frames drawn by software alone, and is signed so that
  // a shortfall shows as negative and gives 0 below. With 100 rendered, 5 empty and 15 software
  // frames, 400,000,000 ns over the remaining 80 is 5000 us each.
  const long long drawn_frames = static_cast<long long>(rendered_frames) - static_cast<long long>(f[0] + f[2]);
  const u64 host_us = drawn_frames > 0 ? v.host_time_ns / 1000 / static_cast<u64>(drawn_frames) : 0;
  text += "  Vulkan drew " + std::to_string(c.primitives) + " primitives in " + std::to_string(c.draw_calls) +
          " draw calls with " + std::to_string(c.barriers) + " barriers, over " + std::to_string(c.surface_round_trips) +
          " round trips of a framebuffer, from " + std::to_string(c.textures_uploaded) + " textures uploaded; " +
          std::to_string(host_us) + " us of host time a frame it drew\n";
  if (v.verify) {
    text += "  Vulkan against the software rasterizer: " + std::to_string(v.frames_compared) + " frames compared, " +
            std::to_string(v.frames_differing) + " with a difference; " + std::to_string(v.pixels_differing) + " of " +
            std::to_string(v.pixels_compared) + " pixels differ\n";
  }
  const u64 compared = v.native_same + v.native_within_one + v.native_further;
  if (v.verify && compared != 0) {
    char line[320];
    std::snprintf(line, sizeof line,
                  "  Vulkan's own rasterizer against the software rasterizer: %llu frames; of the pixels compared "
                  "%.3f%% are the same, %.3f%% within one step of five bits, %.3f%% further; the worst frame (%llu) has "
                  "%.3f%% further\n",
                  static_cast<unsigned long long>(v.own_frames), static_cast<double>(v.native_same) * 100.0 / static_cast<double>(compared),
                  static_cast<double>(v.native_within_one) * 100.0 / static_cast<double>(compared),
                  static_cast<double>(v.native_further) * 100.0 / static_cast<double>(compared),
                  static_cast<unsigned long long>(v.worst_frame), v.worst_fraction * 100.0);
    text += line;
  }
  return text;
}

}  // namespace talvok
