// Cost of the training tools on the guest RAM of the test disc's training battle, booted
// in-process (the mode menu's training row, the pad's fighter walking up to the dummy) and
// taken once the round has run a second: the rounds tracker's and the recorder watch's parts of
// the call hooks at an address they do not watch (against hooks that do nothing), and one
// frame's training work (start poses, a held position reset, the frame meter and status, the
// follow camera, and the recorder taking a side's recording and the battle's) over the battle's
// two fighters, as a share of the 33.367 ms frame.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/runtime.h"
#include "shared/battle_state.h"
#include "support/booted_test_disc.h"
#include "talvok/game_state/game_state.h"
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
constexpr u32 kUserRam = 0x08800000, kUserRamBytes = 24u << 20;

bool leaf(Runtime&, AllegrexContext& ctx) {
  ctx.v0() += 1;
  return true;
}

// The mode menu, down twice to training, the first character and stage, READY, then the pad's
// fighter walking forward.
constexpr const char* kTrainingScript =
    "3700-3900:START,4700-4900:DOWN,5700-5900:DOWN,6700-6900:CIRCLE,7700-7900:CIRCLE,8700-8900:CIRCLE,9700-9900:CIRCLE,"
    "10700-11300:RIGHT";
constexpr int32_t kTrainingMode = 8, kRoundUnderWay = 60;  // ticks

// The user RAM of the booted training battle once its round is under way (booted once).
const std::vector<kelprun::u8>& training_battle_ram() {
  static const std::vector<kelprun::u8> ram = [] {
    std::vector<kelprun::u8> bytes(kUserRamBytes);
    setenv("TALVOK_INPUT_SCRIPT", kTrainingScript, 1);
    const std::string stop = test_support::boot_test_disc([&] {
      talvok::set_determinism_frame_hook([&](Runtime& rt, AllegrexContext&) {
        constexpr u32 battle = TALVOK_GUEST_BATTLE_STATE;
        if (static_cast<int32_t>(rt.memory.load32(battle + offsetof(BattleState, game_mode))) != kTrainingMode ||
            static_cast<int32_t>(rt.memory.load32(battle + offsetof(BattleState, round_ticks))) < kRoundUnderWay) {
          return;
        }
        rt.memory.copy_out(kUserRam, bytes);
        rt.record_error("training battle taken");
      });
    });
    unsetenv("TALVOK_INPUT_SCRIPT");
    if (stop != "training battle taken") bytes.clear();
    return bytes;
  }();
  return ram;
}

// The booted battle's RAM put into `memory`; false (the benchmark skipped) when the boot did
// not reach a training battle with both fighters.
bool training_battle(benchmark::State& state, kelprun::GuestMemory& memory) {
  const std::vector<kelprun::u8>& ram = training_battle_ram();
  if (!ram.empty()) memory.copy_in(kUserRam, ram);
  if (ram.empty() || !talvok::training_battle_active(memory) || !talvok::battle_in_progress(memory)) {
    state.SkipWithError("the booted test disc did not reach its training battle");
    return false;
  }
  return true;
}

// The two sides' fighters of the battle.
std::array<u32, 2> fighters(const kelprun::GuestMemory& memory) {
  return {talvok::object_slot(memory, 0).object, talvok::object_slot(memory, 1).object};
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
  if (!training_battle(state, rt.memory)) return;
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
  for (const u32 fighter : fighters(memory)) {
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
  if (!training_battle(state, memory)) return;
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
    memory.store32(fighters(memory)[0] + 3268, frame % 20 < 5 ? 2 : 0);  // an attack's start-up now and then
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
