// Frames of scene A (bench/scenes/scene_a.txt) drawn by Vulkan's own rasterizer on the
// machine's device (VK_ICD_FILENAMES), their targets kept on the GPU from frame to frame against
// taken from host memory and written back by every job: milliseconds a frame (the frame's
// submissions waited for) and megabytes moved between host and GPU a frame; at scale 3 both
// ways, at scale 6 kept; and at scale 3 kept, the scene after a full clear drawn with 1 and
// with 4 samples (a job multisamples only from a full clear).
#include <benchmark/benchmark.h>

#include "native_scene_a.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/native_path.h"
#include "talvok/gpu/native_surfaces.h"
#include "talvok/gpu/surface_id.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace {

// A clear of colour and depth over the whole target, first of the frame.
void prepend_full_clear(talvok::FrameDrawLists& lists, int scale) {
  talvok::DrawState clear = lists.states.front();
  clear.flags = talvok::DrawFlags{};
  clear.flags.clear = 1;
  clear.flags.depth_write = 1;
  clear.texture = talvok::DrawTexture{};
  talvok::DrawRecord record;
  record.rectangle = 1;
  record.vertices[1].x = 480.0f * static_cast<float>(scale);
  record.vertices[1].y = 272.0f * static_cast<float>(scale);
  record.vertices[0].a = record.vertices[1].a = 255;
  record.vertices[2].q = 1;
  talvok::DrawList draws;
  draws.append(record);
  for (talvok::DrawRecord r : lists.draws) {
    ++r.state_index;
    draws.append(r);
  }
  lists.states.insert(lists.states.begin(), clear);
  lists.draws = draws;
}

// Scene A a frame; arguments: render scale, keep (1) or round trips (0), samples (0: scene A
// alone, else after a full clear with that many samples asked).
void BM_SceneAFrames(benchmark::State& state) {
  if (!native_bench::vulkan_ready()) {
    state.SkipWithError("the Vulkan renderer did not start");
    return;
  }
  const int scale = static_cast<int>(state.range(0));
  talvok::GpuState& g = talvok::gpu_state();
  g.vulkan.keep_on_gpu = state.range(1) != 0;
  talvok::GraphicsSettings graphics;
  graphics.graphics_msaa = static_cast<int>(state.range(2));
  talvok::vulkan_set_graphics(graphics);
  native_bench::settings().live.render_scale = scale;
  native_bench::Target t = native_bench::aim(scale);
  talvok::FrameDrawLists& lists = g.draw.lists;
  lists.states = t.aimed.states;
  lists.draws = t.aimed.draws;
  if (state.range(2) != 0) prepend_full_clear(lists, scale);
  for (talvok::DrawState& s : lists.states) {  // the game's buffers, as the keep path names them
    s.target.colour_address = 0x04000000;
    s.target.depth_address = 0x04110000;
  }
  const kelprun::u32 colour = talvok::surface_id(0x04000000);
  const kelprun::u64 target_bytes = t.depth.size() * 2;
  const talvok::NativeSurfaceCounters before = g.native_surfaces.counters;
  const kelprun::u64 trips_before = talvok::vulkan_stats().surface_round_trips;
  kelprun::u16 nothing = 0;
  for (auto _ : state) {
    if (!talvok::vulkan_native_frame()) state.SkipWithError("a native job failed");
    // Waits for the frame's submissions; a destination of one pixel moves nothing.
    talvok::vulkan_read_surface(colour, &nothing, sizeof nothing);
  }
  const talvok::NativeSurfaceCounters& after = g.native_surfaces.counters;
  // Round trips: each job takes colour and depth to the GPU and brings both back (scene A
  // writes depth); kept: only the surfaces taken there once and brought back.
  const kelprun::u64 moves = g.vulkan.keep_on_gpu
                                 ? after.taken - before.taken + after.brought_back - before.brought_back
                                 : (talvok::vulkan_stats().surface_round_trips - trips_before) * 4;
  state.counters["MB_a_frame"] = benchmark::Counter(
      static_cast<double>(moves * target_bytes) / 1e6 / static_cast<double>(state.iterations()));
  talvok::drop_native_surfaces();
  lists.draws.clear();
  lists.states.clear();
}
BENCHMARK(BM_SceneAFrames)
    ->Args({3, 0, 0})
    ->Args({3, 1, 0})
    ->Args({6, 1, 0})
    ->Args({3, 1, 1})
    ->Args({3, 1, 4})
    ->ArgNames({"scale", "keep", "msaa"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
