// The write-back of a 480 x 272 5551 frame at render scales 2 and 3, beside the per-frame cost
// of a lazy page-aligned frame the guest never reads (guarded again after every draw).
#include <benchmark/benchmark.h>

#include "kelprun/runtime.h"
#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/surface.h"
#include "talvok/settings/settings_state.h"

namespace talvok {
namespace {

constexpr u32 kFramebuffer = 0x04000000;

Surface& drawn_surface(kelprun::Runtime& runtime, i32 scale) {
  reset_gpu_state();
  gpu_state().raster.runtime = &runtime;
  install_guard_handler(runtime);
  static SettingsState settings;  // the program's record, which holds the render scale
  settings.live.render_scale = scale;
  gpu_state().captures.settings = &settings;
  DrawState state;
  state.target.colour_address = static_cast<i32>(kFramebuffer);
  state.target.colour_stride = 512;
  state.target.format = 1;
  attach_surface_targets(runtime, state);
  Surface& s = gpu_state().surfaces.colour_surfaces.at(kFramebuffer);
  for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<u8>(i * 31);
  return s;
}

void BM_ScaleSurfaceDown(benchmark::State& state) {
  kelprun::Runtime runtime(0x2000000);
  const i32 scale = static_cast<i32>(state.range(0));
  Surface& s = drawn_surface(runtime, scale);
  u8* guest = runtime.memory.unguarded_video();
  for (auto _ : state) {
    scale_surface_down(s, scale, guest, 0, s.size() / 2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<kelprun::i64>(state.iterations()) * 480 * 272);
  reset_gpu_state();
}
BENCHMARK(BM_ScaleSurfaceDown)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// One frame: the first draw's surface step (refresh on lookup, guard) and the frame end.
void BM_LazyFrameNeverRead(benchmark::State& state) {
  kelprun::Runtime runtime(0x2000000);
  const i32 scale = static_cast<i32>(state.range(0));
  drawn_surface(runtime, scale);
  DrawState draw;
  draw.target.colour_address = static_cast<i32>(kFramebuffer);
  draw.target.colour_stride = 512;
  draw.target.format = 1;
  for (auto _ : state) {
    attach_surface_targets(runtime, draw);
    surfaces_frame_end(runtime);
    ++gpu_state().frame_number;
  }
  reset_gpu_state();
}
BENCHMARK(BM_LazyFrameNeverRead)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvok
