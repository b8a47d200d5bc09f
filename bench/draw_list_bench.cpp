// A 1,000-vertex strip through the primitive command on a drawn and on a not-drawn frame, and
// the bytes that 200,000 records hold.
#include <benchmark/benchmark.h>

#include <bit>

#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"

namespace {

using talvok::u32;

constexpr u32 kVertices = 0x08200000;
constexpr u32 kCount = 1000;

void strip(benchmark::State& state, bool drawn) {
  kelprun::Runtime rt(0x2000000);
  talvok::reset_gpu_state();
  auto& g = talvok::gpu_state();
  auto& r = g.registers.ge_registers;
  r[GE_CMD_FRAMEBUFFER_WIDTH] = GE_COMMAND_WORD(GE_CMD_FRAMEBUFFER_WIDTH, 512);
  r[GE_CMD_VERTEX_TYPE] = GE_COMMAND_WORD(GE_CMD_VERTEX_TYPE, 1u << 23 | 3u << 7);
  for (u32 i = 0; i < kCount; ++i) {
    rt.memory.store32(kVertices + 12 * i, std::bit_cast<u32>(static_cast<float>(i % 480)));
    // Even and odd vertices lie 20 apart in y, so the strip zigzags; x wraps every 480 vertices
    // and y drops by one, so vertex 481 is at (1, 21).
    rt.memory.store32(kVertices + 12 * i + 4, std::bit_cast<u32>(static_cast<float>((i % 2) * 20 + i / 480)));
  }
  g.frame.render_this_frame = drawn;
  for (auto _ : state) {
    // Set again on each pass so that every draw reads the same vertices, even if the command moves
    // the address on.
    g.addresses.vertex_address = kVertices;
    talvok::ge_draw(rt, GE_COMMAND_WORD(GE_CMD_PRIMITIVE, GE_PRIM_TRIANGLE_STRIP << 16 | kCount));
    // Keeps the list bounded, inside the timed loop: at 998 records a strip, 100 strips hold
    // 99,800 and the 101st triggers the flush.
    if (g.draw.lists.draws.size() > 100000) talvok::flush_draws(rt);
  }
  // A strip of n vertices makes n - 2 triangles, each counted as one record.
  if (drawn) state.counters["records_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (kCount - 2), benchmark::Counter::kIsRate);
  state.counters["bytes_of_200000_records"] = static_cast<double>(sizeof(talvok::DrawRecord)) * 200000;
  talvok::reset_gpu_state();
}

void BM_StripDrawnFrame(benchmark::State& s) { strip(s, true); }
void BM_StripFrameNotDrawn(benchmark::State& s) { strip(s, false); }

BENCHMARK(BM_StripDrawnFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripFrameNotDrawn);

}  // namespace
