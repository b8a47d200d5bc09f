#include "kelprun/runtime.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/soft_render.h"

namespace talvok {

// The software branch: the draw list goes to the software rasterizer at render scale 1 to 3.
void flush_draws(kelprun::Runtime&) {
  GpuState& g = gpu_state();
  FrameDrawLists& lists = g.draw.lists;
  lists.pending_ranges.clear();
  if (!lists.draws.empty()) {
    for (DrawState& s : lists.states) {
      if (s.texture.surface_texture == 0) continue;
      s.flags.textured = 0;
      ++g.statistics.not_drawn[
          "a framebuffer texture left out: the software rasterizer was given a draw whose texture is on the GPU"];
    }
    RasterStatistics& statistics = g.raster.statistics;
    const kelprun::u64 outside_before = statistics.targets_outside_vram;
    soft_render_draws(lists.draws, lists.states, statistics);
    if (statistics.targets_outside_vram != outside_before) {
      g.statistics.not_drawn["framebuffer outside VRAM"] += statistics.targets_outside_vram - outside_before;
    }
  }
  lists.draws.clear();
  lists.in_between_draws.clear();
  lists.states.clear();
  lists.retained.clear();
}

}  // namespace talvok
