#include "kelprun/runtime.h"
#include "talvok/gpu/exact_2d_path.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/native_path.h"
#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/soft_render.h"
#include "talvok/gpu/surface.h"

namespace talvok {

namespace {

constexpr kelprun::u32 kPathExact = 1;
constexpr kelprun::u32 kPathSoftware = 2;
constexpr kelprun::u32 kPathNative = 4;

// The exact path draws the list when it can: every kept surface comes back to host memory
// first, since it draws from there. False leaves the reason it did not.
bool draw_exactly(const FrameDrawLists& lists, const char*& reason) {
  reason = exact_path_refusal(lists);
  if (reason != nullptr) return false;
  flush_native_surfaces();
  if (vulkan_2d_frame()) return true;
  reason = "Vulkan failed";  // the draws not drawn go on to the native path or software
  return false;
}

// Vulkan's own rasterizer draws the list when it can; false leaves the reason software draws.
bool draw_natively(VulkanPathState& v, const FrameDrawLists& lists, const char*& reason) {
  if (!v.native_on) {
    // A download that failed earlier in the frame turned the path off: software draws for that.
    if (v.native_failed_this_frame) reason = "Vulkan failed";
    return false;
  }
  if (const char* refusal = native_path_refusal(lists)) {
    reason = refusal;
    return false;
  }
  if (vulkan_native_frame()) return true;
  reason = "Vulkan failed";
  return false;
}

void draw_with_software(GpuState& g, FrameDrawLists& lists) {
  if (render_scale() > 3) {
    g.statistics.not_drawn["draws left out above 3x, where only Vulkan's own rasterizer draws"] += lists.states.size();
    return;
  }
  flush_native_surfaces();
  for (DrawState& s : lists.states) {
    if (s.texture.surface_texture == 0) continue;
    s.flags.textured = 0;
    ++g.statistics.not_drawn[
        "a framebuffer texture left out: the software rasterizer was given a draw whose texture is on the GPU"];
  }
  if (lists.draws.empty()) return;
  RasterStatistics& statistics = g.raster.statistics;
  const kelprun::u64 outside_before = statistics.targets_outside_vram;
  soft_render_draws(lists.draws, lists.states, statistics);
  if (statistics.targets_outside_vram != outside_before) {
    g.statistics.not_drawn["framebuffer outside VRAM"] += statistics.targets_outside_vram - outside_before;
  }
}

}  // namespace

// The draw list goes to Vulkan's exact 2D path or its own rasterizer when the renderer runs and
// can draw all of it, else to the software rasterizer (render scale 1 to 3), with the reason
// kept for the frame.
void flush_draws(kelprun::Runtime&) {
  GpuState& g = gpu_state();
  VulkanPathState& v = g.vulkan;
  FrameDrawLists& lists = g.draw.lists;
  lists.pending_ranges.clear();
  if (!lists.draws.empty()) {
    // Whether Vulkan drew was decided for this flush before it tried: a failure below turns it
    // off only from the next flush on.
    const bool vulkan_drawing = v.draw_2d;
    const char* reason = nullptr;
    if (vulkan_drawing && draw_exactly(lists, reason)) {
      v.render_path_flags |= kPathExact;
      g.in_between.in_between_failed = true;
    } else if (vulkan_drawing && draw_natively(v, lists, reason)) {
      v.render_path_flags |= kPathNative;
    } else {
      if (vulkan_drawing && (v.render_path_flags & kPathSoftware) == 0) v.render_path_reason = reason;
      v.render_path_flags |= kPathSoftware;
      // The in-between picture would miss what software draws: none is shown this frame.
      g.in_between.in_between_failed = true;
      draw_with_software(g, lists);
    }
  }
  lists.draws.clear();
  lists.in_between_draws.clear();
  lists.states.clear();
  lists.retained.clear();
}

}  // namespace talvok
