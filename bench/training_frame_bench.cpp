// Cost of the training tools on hand-built guest RAM holding a two-fighter training battle: the
// rounds tracker's and the recorder watch's parts of the call hooks at an address they do not
// watch (against hooks that do nothing), and one frame's training work (start poses, a held
// position reset, the frame meter and status, the follow camera, and the recorder taking a
// side's recording and the battle's) as a share of the 33.367 ms frame.
#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "kelprun/dispatch.h"
#include "kelprun/runtime.h"
#include "talvok/game_state/rounds_tracker.h"
#include "talvok/gpu/camera_views.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/training/frame_meter.h"
#include "talvok/training/host_cameras.h"
#include "talvok/training/position_reset.h"
#include "talvok/training/recorder.h"
#include "talvok/training/rounds.h"
#include "talvok_guest_addresses.h"

namespace {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u32;

constexpr u32 kStart = 0x08804000;
constexpr u32 kLeaf = kStart + 0x4000;
constexpr u32 kFighters[2] = {0x09000000, 0x09010000};

bool leaf(Runtime&, AllegrexContext& ctx) {
  ctx.v0() += 1;
  return true;
}

void training_battle(kelprun::GuestMemory& memory) {
  memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 8);
  for (u32 n = 0; n < 2; ++n) {
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n, 1);
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n + 4, kFighters[n]);
    memory.store32(kFighters[n] + 544, 1);
    memory.store32(kFighters[n] + 1280, std::bit_cast<u32>(n == 0 ? -2.0f : 2.0f));
    memory.store32(kFighters[n] + 1328, n == 0 ? 0x4000 : 0xC000);
    memory.store32(kFighters[n] + 11312, 1);
  }
}

void nothing(Runtime&, AllegrexContext&, u32, u32) {}
void training_before(Runtime&, AllegrexContext& ctx, u32 pc, u32) { talvok::watch_before_call(ctx, pc); }
void training_after(Runtime& runtime, AllegrexContext& ctx, u32 pc, u32 depth) {
  talvok::watch_after_call(ctx, pc, depth);
  talvok::rounds_after_call(runtime.memory);
}

void dispatch(benchmark::State& state, bool training) {
  kelprun::reset_dispatch_state();
  Runtime rt(0x2000000);
  training_battle(rt.memory);
  talvok::recorder_setup(rt.memory, std::filesystem::temp_directory_path());
  talvok::reset_rounds_tracker();
  talvok::rounds_tracker().rounds_to_win = 3;  // a target: the tracker reads both sides each call
  rt.register_unit(1, kLeaf, 0x4000, leaf, nullptr);
  rt.register_function(kLeaf, leaf, "recomp_unit_0001");
  kelprun::set_before_dispatch_hook(training ? training_before : nothing);
  kelprun::set_after_dispatch_hook(training ? training_after : nothing);
  for (auto _ : state) {
    rt.context.pc() = kLeaf;
    benchmark::DoNotOptimize(kelprun::dispatch_by_pc(rt, rt.context, nullptr));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  kelprun::reset_dispatch_state();
}

void BM_DispatchWithEmptyHooks(benchmark::State& state) { dispatch(state, false); }
BENCHMARK(BM_DispatchWithEmptyHooks);

void BM_DispatchWithRoundsAndWatchHooks(benchmark::State& state) { dispatch(state, true); }
BENCHMARK(BM_DispatchWithRoundsAndWatchHooks);

void tick(kelprun::GuestMemory& memory) {
  for (const u32 fighter : kFighters) {
    AllegrexContext ctx{};
    ctx.a0() = fighter;
    talvok::watch_before_call(ctx, TALVOK_GUEST_PAD_ROUTINE);
    memory.store32(fighter + 7032, memory.load32(fighter + 7032) + 1);
    talvok::watch_after_call(ctx, TALVOK_GUEST_PAD_ROUTINE, 1);
  }
}

void BM_TrainingFrame(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "training_frame_bench";
  setenv("TALVOK_DEV", "1", 1);
  setenv("TALVOK_DEV_REC_DIR", folder.c_str(), 1);
  Runtime rt(0x2000000);
  kelprun::GuestMemory& memory = rt.memory;
  training_battle(memory);
  talvok::recorder_setup(memory, folder);
  talvok::reset_position_reset();
  talvok::capture_start_poses(memory);
  talvok::position_reset().hold = 1 << 30;  // one request held over every frame, logged once
  talvok::position_reset().requested = true;
  talvok::frame_meter() = talvok::FrameMeter{};
  talvok::reset_training_status();
  talvok::reset_host_cameras();
  talvok::FollowCamera& follow = talvok::host_cameras().follow;
  follow.smoothing = 0.2;
  follow.distance = 3;
  follow.height = 1.5;
  talvok::FollowView view;
  talvok::set_follow_camera(view, true);
  tick(memory);
  talvok::recorder_command("rec bench");
  kelprun::u64 frame = 1;
  const auto began = std::chrono::steady_clock::now();
  for (auto _ : state) {
    talvok::capture_start_poses(memory);
    talvok::apply_training_position_reset(memory, frame);
    memory.store32(kFighters[0] + 3268, frame % 20 < 5 ? 2 : 0);
    talvok::update_frame_meter(memory, frame, false);
    talvok::update_training_status(memory, frame);
    talvok::update_follow_camera(memory, view, talvok::gpu_state().matrices.view_matrix, frame, false);
    tick(memory);
    talvok::recorder_frame(++frame);
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - began;
  state.counters["ms_per_frame"] = spent.count() / static_cast<double>(state.iterations());
  state.counters["percent_of_33.367ms"] = 100 * spent.count() / static_cast<double>(state.iterations()) / 33.367;
  talvok::recorder_exit();
  unsetenv("TALVOK_DEV");
  unsetenv("TALVOK_DEV_REC_DIR");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TrainingFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
