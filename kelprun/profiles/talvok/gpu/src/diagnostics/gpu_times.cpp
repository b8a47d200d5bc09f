/*
 * Copies the GPU state's time counters into a timings struct, dividing nanoseconds by 1e6, so
 * 2,500,000 becomes 2.5 ms. The decode figure is a count, not a time. The struct is reset first,
 * so no old value survives.
 */
#include "talvok/gpu/gpu_times.h"

#include "talvok/gpu/gpu_state.h"

namespace talvok {

void gpu_timings(GpuTimings& timings) {
  const GpuState& g = gpu_state();
  const auto ms = [](u64 nanoseconds) { return static_cast<double>(nanoseconds) / 1e6; };
  timings = GpuTimings{};
  timings.draw_ms = ms(g.times.preparation);
  timings.texture_ms = ms(g.times.texture);
  timings.vertex_ms = ms(g.times.vertex);
  timings.mesh_ms = ms(g.times.mesh);
  timings.raster_ms = ms(g.raster.statistics.raster_nanoseconds);
  timings.resolve_ms = ms(g.surfaces.counters.resolve_nanoseconds);
  timings.snapshot_ms = ms(g.times.snapshot);
  timings.texture_decodes = static_cast<double>(g.textures.decodes);
}

}  // namespace talvok
