// Snapshots of the booted machine in a battle: the game's EBOOT.BIN booted in-process on the
// synthetic disc and played into the demo's free battle, and once its round is under way, at
// each display call a save of the whole machine
// and a restore of that same save (the state stays as it was), then rollbacks of 8 frames:
// the restore of the snapshot 8 frames back and the 8 frames run again. In turn each frame run
// again is saved (the worst case, `rollback8`), or only the last one (`rollback8_confirmed`:
// online play saves no frame whose next tick is already confirmed, and a rollback that the
// peer's inputs through the current tick start has only the last frame unconfirmed). Figures
// are medians in ms and as shares of a 16.683 ms frame; RAM and video memory go by pages (the
// pages of each a save and a restore copied), against which stands a copy of RAM and video
// memory made whole.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "booted_game_frames.h"
#include "support/demo_free_battle.h"
#include "talvok/rollback/snapshots.h"
#include "talvok_guest_addresses.h"

namespace {

using kelprun::u32;

constexpr int32_t kRoundUnderWay = 10;  // ticks
constexpr int kWarmFrames = 30;
constexpr int kSampledFrames = 60;
constexpr int kRollbacks = 8;
constexpr int kDepth = 8;
constexpr double kFrameMs = 16.683;

struct Samples {
  std::vector<double> save, save_memory, restore, restore_memory, full_memory, rollback, rollback_confirmed;
  std::vector<double> saved_pages, restored_pages, saved_video_pages;
};

// The display-call hook: warm-up, then save and restore at every call, then rollbacks.
class RollbackProbe {
 public:
  explicit RollbackProbe(Samples& samples) : samples_(samples) { state_.log = &log_; }

  void frame(kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
    if ((frames_ == 0 && !test_support::free_battle_under_way(rt.memory, kRoundUnderWay)) || ++frames_ <= kWarmFrames) {
      return;
    }
    if (frames_ <= kWarmFrames + kSampledFrames) {
      const int slot = frames_ % talvok::kSnapshotSlots;
      const talvok::SnapshotTiming save = talvok::snapshot_save(state_, rt, ctx, slot);
      samples_.saved_pages.push_back(state_.paged_ram.last_pages);
      samples_.saved_video_pages.push_back(state_.paged_vram.last_pages);
      const talvok::SnapshotTiming restore = talvok::snapshot_restore(state_, rt, ctx, slot);
      samples_.restored_pages.push_back(state_.paged_ram.last_pages);
      samples_.full_memory.push_back(full_copy_ms(rt));
      samples_.save.push_back(save.total_ms);
      samples_.save_memory.push_back(save.memory_ms);
      samples_.restore.push_back(restore.total_ms);
      samples_.restore_memory.push_back(restore.memory_ms);
      return;
    }
    rollback_frame(rt, ctx);
  }

  bool done() const { return static_cast<int>(samples_.rollback_confirmed.size()) >= kRollbacks; }

 private:
  // What the memory of a save costs copied whole: RAM and video memory.
  double full_copy_ms(const kelprun::Runtime& rt) {
    full_.resize(talvok::kSnapshotRamBytes + talvok::kSnapshotVramBytes);
    const kelprun::i64 t0 = state_.now();
    std::memcpy(full_.data(), rt.memory.host_pointer(talvok::kSnapshotRamStart, talvok::kSnapshotRamBytes),
                talvok::kSnapshotRamBytes);
    std::memcpy(full_.data() + talvok::kSnapshotRamBytes,
                rt.memory.host_pointer(talvok::kSnapshotVramStart, talvok::kSnapshotVramBytes), talvok::kSnapshotVramBytes);
    return talvok::ms_since(state_, t0);
  }

  // Saves each frame into the slot of its place in the run; at the 8th restores the first and
  // times until the run is back at the same frame.
  void rollback_frame(kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
    if (rerun_left_ > 0) {
      const bool confirmed = samples_.rollback.size() > samples_.rollback_confirmed.size();
      if (!confirmed || rerun_left_ == 1) talvok::snapshot_save(state_, rt, ctx, 1 + (kDepth - rerun_left_));
      if (--rerun_left_ == 0) {
        (confirmed ? samples_.rollback_confirmed : samples_.rollback).push_back(talvok::ms_since(state_, rollback_began_));
      }
      return;
    }
    talvok::snapshot_save(state_, rt, ctx, run_frame_);
    if (++run_frame_ <= kDepth) return;
    run_frame_ = 0;
    rollback_began_ = state_.now();
    talvok::snapshot_restore(state_, rt, ctx, 0);
    ctx.pc() = ctx.gpr(kelprun::AllegrexContext::kRa);
    rerun_left_ = kDepth;
  }

  Samples& samples_;
  talvok::NetplayState state_;
  std::ostringstream log_;
  int frames_ = 0;
  int run_frame_ = 0;
  int rerun_left_ = 0;
  kelprun::i64 rollback_began_ = 0;
  std::vector<kelprun::u8> full_;
};

void report(benchmark::State& state, const char* name, const std::vector<double>& values) {
  const double median = talvok::median_of(values);
  state.counters[std::string(name) + "_ms"] = median;
  state.counters[std::string(name) + "_share"] = median / kFrameMs;
}

void BM_BootedSnapshots(benchmark::State& state) {
  Samples samples;
  setenv("TALVOK_INPUT_SCRIPT", test_support::kFreeBattleScript, 1);
  for (auto _ : state) {
    auto probe = std::make_unique<RollbackProbe>(samples);
    const std::string stop = test_support::boot_test_disc([&] {
      talvok::set_netplay_frame_hook([&](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
        probe->frame(rt, ctx);
        if (probe->done()) rt.record_error("rollbacks timed");
      });
    });
    if (stop != "rollbacks timed") {
      state.SkipWithError(stop.c_str());
      break;
    }
  }
  unsetenv("TALVOK_INPUT_SCRIPT");
  report(state, "save", samples.save);
  report(state, "save_memory", samples.save_memory);
  report(state, "restore", samples.restore);
  report(state, "restore_memory", samples.restore_memory);
  report(state, "full_copy_memory", samples.full_memory);
  state.counters["saved_pages"] = talvok::median_of(samples.saved_pages);
  state.counters["restored_pages"] = talvok::median_of(samples.restored_pages);
  state.counters["saved_video_pages"] = talvok::median_of(samples.saved_video_pages);
  report(state, "rollback8", samples.rollback);
  report(state, "rollback8_confirmed", samples.rollback_confirmed);
}
BENCHMARK(BM_BootedSnapshots)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
