// The command families recompiled (game/script/tests/guest/commands_bench_program.cpp): a
// counted loop of integer, float and vector commands (items: commands) beside the same loop
// under qemu-mipsel (the figure includes starting qemu-mipsel) and beside its arithmetic in
// host C++; and 60 frames of 100 menu-like programs of 8 threads, each thread waiting once
// and running ten commands a frame (items: game frames; a frame has 33.4 ms); and the menus'
// frame load (game/script/tests/guest/menus_bench_program.cpp): eight 2D program instances
// running twelve commands each and a model part of 20 bound bones stepped, recompiled beside
// qemu-mipsel, a frame's time and its share of the 33.367 ms frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands_bench_modes.h"
#include "kelprun/hle.h"
#include "game_script_cmdbench_guest_program.h"
#include "game_script_menubench_guest_program.h"
#include "qemu_rounds.h"
#include "qemu_run.h"
#include "recompiled_run.h"
#include "talvok/asset_writer/gmo_model_builder.h"

namespace {

using kelprun::u32;
namespace symbols = recompiled_game_script_cmdbench_guest::symbols;

void run(benchmark::State& state, CommandsBenchMode mode, int64_t items_per_run) {
  bench_support::run_recompiled_entry(state, game_script_cmdbench_guest_program(), 4000000000u,
                                      [mode](kelprun::Runtime& runtime) {
                                        runtime.memory.store32(symbols::sym_commands_bench_mode,
                                                               static_cast<u32>(mode));
                                      });
  state.SetItemsProcessed(state.iterations() * items_per_run);
}

void BM_CountedLoopRecompiled(benchmark::State& state) {
  run(state, kCommandsBenchCounted, COMMANDS_BENCH_COMMANDS);
}
BENCHMARK(BM_CountedLoopRecompiled)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CountedLoopQemu(benchmark::State& state) {
  bench_support::run_under_qemu(state, COMMANDS_BENCH_QEMU_MIPSEL, COMMANDS_BENCH_LINUX_ELF);
  state.SetItemsProcessed(state.iterations() * COMMANDS_BENCH_COMMANDS);
}
BENCHMARK(BM_CountedLoopQemu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The loop's arithmetic as host code: the same values, one round per ten commands and the
// loop end.
void BM_CountedLoopHostArithmetic(benchmark::State& state) {
  for (auto _ : state) {
    int32_t r2 = 0, r3 = 0, r4 = 0, r21 = 0;
    float r5 = 0, r6 = 0, r7 = 0, dot = 0;
    float v[3] = {1, 2, 3}, w[3] = {0.5f, 0.25f, 0.125f}, s[3];
    for (int round = 0; round < 100000; ++round) {
      r2 = static_cast<int32_t>(static_cast<uint32_t>(r2) + 3);
      r3 = static_cast<int32_t>(static_cast<uint32_t>(r2) * 5);
      r4 = static_cast<int32_t>(static_cast<uint32_t>(r3) - static_cast<uint32_t>(r2));
      r21 = r4 - r3;
      r5 += 1.5f;
      r6 = r5 * 0.5f;
      r7 = r6 - r5;
      for (int i = 0; i < 3; ++i) s[i] = v[i] + w[i];
      for (int i = 0; i < 3; ++i) v[i] = s[i] * 0.5f;
      dot = v[0] * w[0] + v[1] * w[1] + v[2] * w[2];
      benchmark::DoNotOptimize(r21);
      benchmark::DoNotOptimize(r7);
      benchmark::DoNotOptimize(dot);
    }
    benchmark::DoNotOptimize(r2 + r4);
  }
  state.SetItemsProcessed(state.iterations() * COMMANDS_BENCH_COMMANDS);
}
BENCHMARK(BM_CountedLoopHostArithmetic)->Unit(benchmark::kMillisecond);

void BM_HundredMenuProgramsAFrame(benchmark::State& state) {
  run(state, kCommandsBenchMenus, COMMANDS_BENCH_FRAMES);
}
BENCHMARK(BM_HundredMenuProgramsAFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr u32 kMenuFrames = 600, kMenuBones = 20;
constexpr double kFrameSeconds = 0.033367;
constexpr u32 kDcacheWritebackAll = 0x79D1C3FA;

// The program's input: the frames, then the byte count and file of a model of 20 bones in a chain.
std::vector<kelprun::u8> menus_input(u32 frames) {
  namespace aw = talvok::asset_writer;
  aw::GmoModelSpec model;
  for (u32 i = 0; i < kMenuBones; ++i) {
    aw::GmoBoneSpec bone;
    bone.name = "bone" + std::to_string(i);
    if (i > 0) bone.parent = i - 1;
    model.bones.push_back(bone);
  }
  const std::vector<kelprun::u8> file = aw::write_gmo_model(model);
  std::vector<kelprun::u8> input(8);
  const u32 size = static_cast<u32>(file.size());
  std::memcpy(input.data(), &frames, 4);
  std::memcpy(input.data() + 4, &size, 4);
  input.insert(input.end(), file.begin(), file.end());
  return input;
}

// A frame's time in seconds and as a share of the frame, from the run's frames.
void frame_counters(benchmark::State& state, double frames) {
  using C = benchmark::Counter;
  state.counters["frame_s"] = C(frames, C::kIsRate | C::kInvert);
  state.counters["frame_share"] = C(frames * kFrameSeconds, C::kIsRate | C::kInvert);
}

void BM_MenuInstancesAndModelPartRecompiled(benchmark::State& state) {
  const std::vector<kelprun::u8> input = menus_input(kMenuFrames);
  u32 frames = 0;
  bench_support::run_recompiled_entry(
      state, game_script_menubench_guest_program(), 4000000000u,
      [&input](kelprun::Runtime& runtime) {
        test_support::put_guest_input(runtime, input);
        // The model's display lists written back: nothing to do without a data cache.
        kelprun::register_hle(runtime, "UtilsForUser", kDcacheWritebackAll,
                              [](kelprun::Runtime&, kelprun::AllegrexContext&) {});
      },
      [&frames](kelprun::Runtime& runtime) {
        frames = runtime.memory.load32(recompiled_game_script_menubench_guest::symbols::sym_guest_result);
      });
  if (frames != kMenuFrames) state.SkipWithError("the program did not run every frame");
  state.SetItemsProcessed(state.iterations() * kMenuFrames);
  frame_counters(state, static_cast<double>(state.iterations()) * kMenuFrames);
}
BENCHMARK(BM_MenuInstancesAndModelPartRecompiled)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MenuInstancesAndModelPartQemu(benchmark::State& state) {
  bench_support::time_qemu_rounds(state, COMMANDS_BENCH_QEMU_MIPSEL, MENUS_BENCH_LINUX_ELF, menus_input(0),
                                  menus_input(kMenuFrames), kMenuFrames, "qemu-mipsel did not run every frame");
  frame_counters(state, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MenuInstancesAndModelPartQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
