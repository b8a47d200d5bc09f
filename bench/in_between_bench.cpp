// The primitive command's cost a draw with the 60 fps mode off and on: a frame of 200 sprites
// that move 2 pixels a frame, and of 50 small models whose world matrix moves, each frame's
// draws recorded and matched half way with the previous frame's; the flush's rasterizing is
// left out.
#include <benchmark/benchmark.h>

#include <bit>

#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"

namespace {

using talvok::u32;

constexpr u32 kVertices = 0x08200000;
constexpr u32 kSprites = 200;
constexpr u32 kModels = 50;
constexpr u32 kModelVertices = 30;
constexpr u32 kThroughFloat = 1u << 23 | 3u << 7;  // 12 bytes a vertex
constexpr u32 kFloat3d = 3u << 7;                  // 12 bytes a vertex

void set(u32 n, u32 argument) { talvok::gpu_state().registers.ge_registers[n] = GE_COMMAND_WORD(n, argument); }

void store_float(kelprun::Runtime& rt, u32 address, float value) { rt.memory.store32(address, std::bit_cast<u32>(value)); }

void frames(benchmark::State& state, bool three_d, bool sixty_fps) {
  kelprun::Runtime rt(0x2000000);
  talvok::reset_gpu_state();
  auto& g = talvok::gpu_state();
  set(GE_CMD_FRAMEBUFFER_WIDTH, 512);
  set(GE_CMD_SCISSOR_BOTTOM_RIGHT, 479 | 271 << 10);
  set(GE_CMD_VERTEX_TYPE, three_d ? kFloat3d : kThroughFloat);
  g.matrices.world_matrix = g.matrices.view_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  g.matrices.projection_matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const u32 draws = three_d ? kModels : kSprites;
  const u32 count = three_d ? kModelVertices : 2;
  g.frame.render_this_frame = true;
  g.in_between.in_between_active = sixty_fps;
  float shift = 0;
  for (auto _ : state) {
    state.PauseTiming();
    shift = shift >= 40 ? 0 : shift + 2;
    for (u32 d = 0; d < draws; ++d) {
      for (u32 i = 0; i < count; ++i) {
        const u32 at = kVertices + (d * count + i) * 12;
        const float x = three_d ? 0.01f * static_cast<float>(i % 7) : static_cast<float>((d % 20) * 20 + i * 16) + shift;
        const float y = three_d ? 0.01f * static_cast<float>(i % 5) : static_cast<float>((d / 20) * 24 + i * 16);
        store_float(rt, at, x);
        store_float(rt, at + 4, y);
        store_float(rt, at + 8, 0.5f);
      }
    }
    g.matrices.world_matrix[9] = 0.001f * shift;
    state.ResumeTiming();
    g.addresses.vertex_address = kVertices;
    for (u32 d = 0; d < draws; ++d) {
      talvok::ge_draw(rt, GE_COMMAND_WORD(GE_CMD_PRIMITIVE, (three_d ? GE_PRIM_TRIANGLES : GE_PRIM_RECTANGLES) << 16 | count));
    }
    // The rasterizing at the flush is not the draws' own cost.
    state.PauseTiming();
    talvok::flush_draws(rt);
    state.ResumeTiming();
    talvok::rotate_in_between_tables(g.in_between, sixty_fps);
  }
  state.counters["ns_per_draw"] = benchmark::Counter(static_cast<double>(state.iterations()) * draws,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["half_way"] = static_cast<double>(g.in_between.statistics.half_way);
  talvok::reset_gpu_state();
}

void BM_SpritesSixtyFpsOff(benchmark::State& s) { frames(s, false, false); }
void BM_SpritesSixtyFpsOn(benchmark::State& s) { frames(s, false, true); }
void BM_ModelsSixtyFpsOff(benchmark::State& s) { frames(s, true, false); }
void BM_ModelsSixtyFpsOn(benchmark::State& s) { frames(s, true, true); }

BENCHMARK(BM_SpritesSixtyFpsOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesSixtyFpsOn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelsSixtyFpsOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelsSixtyFpsOn)->Unit(benchmark::kMicrosecond);

}  // namespace
