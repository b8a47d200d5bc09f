// Walking a full 1 MiB display list of a frame that is not drawn: state commands, bone and
// world uploads, CLUT loads and primitives. Words read through the host span and through
// checked reads one by one, side by side; "frame_share" is the list's time as a share of
// one 16.683 ms frame.
#include <benchmark/benchmark.h>

#include <array>

#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "support/ge_list_builder.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/gpu_state.h"

namespace {

using kelprun::u32;

constexpr u32 kList = 0x08100000;
constexpr u32 kWords = 262144;
constexpr double kFrameNanoseconds = 16.683e6;

void build_list(kelprun::Runtime& rt) {
  test_support::GeListBuilder b(rt, kList);
  std::array<float, 12> matrix{};
  for (std::size_t i = 0; i < matrix.size(); ++i) matrix[i] = 0.25f * static_cast<float>(i);
  const u32 end = kList + 4 * (kWords - 2);
  for (u32 round = 0; b.here() + 4 * 64 <= end; ++round) {
    b.command(GE_CMD_BLENDING_ON, round & 1);
    b.command(GE_CMD_ALPHA_TEST, 0x00FF04);
    b.command(GE_CMD_TEXTURE_FORMAT, 5);
    b.command(GE_CMD_BONE_MATRIX_INDEX, 12 * (round % 8));
    for (const float v : matrix) b.float_command(GE_CMD_BONE_MATRIX_DATA, v);
    b.matrix(GE_CMD_WORLD_MATRIX_INDEX, matrix);
    b.command(GE_CMD_CLUT_ADDRESS, 0x200000);
    b.command(GE_CMD_CLUT_ADDRESS_UPPER, 0x080000);
    b.command(GE_CMD_CLUT_LOAD, 8);
    b.address(GE_CMD_VERTEX_ADDRESS, 0x08300000 + 64 * round);
    b.command(GE_CMD_VERTEX_TYPE, 0x11C);
    b.command(GE_CMD_PRIMITIVE, GE_PRIM_TRIANGLE_STRIP << 16 | 4);
  }
  while (b.here() < end) b.command(GE_CMD_NOP);
  b.finish_and_end();
}

void walk_list(benchmark::State& state, bool host_span) {
  kelprun::Runtime rt(0x2000000);
  talvok::install_ge(rt);
  talvok::reset_gpu_state();
  build_list(rt);
  talvok::GeWalkOptions options;
  options.host_span = host_span;
  for (auto _ : state) {
    talvok::GeState& ge = talvok::ge_state();
    ge.queue = {0};
    ge.lists[0] = talvok::GeList{};
    ge.lists[0].status = talvok::kGeListRunning;
    ge.lists[0].start = ge.lists[0].pc = kList;
    talvok::run_ge_lists(rt, rt.context, true, options);
    benchmark::DoNotOptimize(talvok::gpu_state().matrices.world_matrix[0]);
  }
  if (talvok::ge_state().lists[0].status != talvok::kGeListCompleted) state.SkipWithError("list did not end");
  state.SetItemsProcessed(state.iterations() * kWords);
  // Seconds per command (shown with its SI prefix).
  state.counters["per_command"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kWords,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["frame_share"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrameNanoseconds * 1e-9,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GeWalkHostSpan(benchmark::State& state) { walk_list(state, true); }
void BM_GeWalkCheckedReads(benchmark::State& state) { walk_list(state, false); }

BENCHMARK(BM_GeWalkHostSpan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeWalkCheckedReads)->Unit(benchmark::kMicrosecond);

}  // namespace
