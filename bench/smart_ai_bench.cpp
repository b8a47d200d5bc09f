// Cost of the smart AI on hand-built guest RAM: the decision time per frame of two tier-6 brains
// (and four, a tag battle) over 3,600 scripted frames of a battle (the player side walks in,
// attacks, guards, jumps and takes hits on a fixed pattern; the CPU side's own words follow
// what its last press would do), reported as the mean and the worst frame against the
// 33.367 ms frame; the two call hooks at an address they do not act on, against empty hooks;
// and play_ghost with 64 ghosts loaded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <vector>

#include "brain/smart_ai_state.h"
#include "ghosts/ghost_codec.h"
#include "ghosts/ghost_player.h"
#include "kelprun/dispatch.h"
#include "kelprun/runtime.h"
#include "shared/player_entry.h"
#include "talvok/smart_ai/smart_ai.h"
#include "talvok_guest_addresses.h"

namespace {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u32;

constexpr u32 kFighters[4] = {0x09000000, 0x09010000, 0x09020000, 0x09030000};
constexpr double kFrameNs = 33.367e6;

void put_float(kelprun::GuestMemory& memory, u32 address, float value) {
  memory.store32(address, std::bit_cast<u32>(value));
}

// Slots 0..count-1 seated, every fighter CPU-controlled, tier 6 forced.
void seat(Runtime& rt, u32 count) {
  kelprun::GuestMemory& memory = rt.memory;
  memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 6);
  for (u32 n = 0; n < 4; ++n) {
    const u32 f = kFighters[n];
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n, n < count ? 1 : 0);
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n + 4, f);
    memory.store32(TALVOK_GUEST_PLAYER_ENTRIES + n * sizeof(PlayerEntry) + offsetof(PlayerEntry, control), 1);
    memory.store32(f + 544, 1);
    memory.store32(f + 624, 180);
    memory.store32(f + 628, 180);
    put_float(memory, f + 652, 1.0f);
    memory.store32(f + 1328, (n & 1) ? 0x8000 : 0);
  }
}

// Frame t of the scripted battle: positions, phases, flags, damage and gauges of every fighter.
void script_frame(kelprun::GuestMemory& memory, u32 t) {
  for (u32 n = 0; n < 4; ++n) {
    const u32 f = kFighters[n];
    const u32 beat = (t + 37 * n) % 120;
    const float gap = 0.8f + 2.5f * static_cast<float>((t / 90 + n) % 4) / 3.0f;
    put_float(memory, f + 1280, 0.1f * static_cast<float>(n));
    put_float(memory, f + 1284, beat >= 100 && beat < 110 ? 0.8f : 0.0f);
    put_float(memory, f + 1288, (n & 1) ? gap : 0.0f);
    memory.store32(f + 3268, beat < 10 ? 2 : beat < 16 ? 1 : beat < 30 ? 4 : 0);
    memory.store32(f + 532, beat >= 40 && beat < 52 ? 0x100000 : beat >= 60 && beat < 70 ? 0x20000 : 0);
    memory.store32(f + 1512, beat < 30 ? 100 : 0);
    memory.store32(f + 636, (t / 120) * 7 + (beat >= 40 ? 5 : 0));
    put_float(memory, f + 656, static_cast<float>(t % 600) / 600.0f);
  }
}

void start_ai(Runtime& rt) {
  talvok::smart_ai_state() = talvok::SmartAiState{};
  talvok::smart_ai_setup(rt, std::filesystem::temp_directory_path());
  talvok::smart_ai_state().forced_tier = 6;
}

void decision_frames(benchmark::State& state) {
  const u32 fighters = static_cast<u32>(state.range(0));
  Runtime rt(0x2000000);
  seat(rt, fighters);
  start_ai(rt);
  AllegrexContext ctx{};
  double total_ns = 0;
  std::size_t frames = 0;
  std::vector<double> pass_worst;  // the worst frame of each 3,600-frame pass
  for (auto _ : state) {
    talvok::smart_ai_state().brains.clear();
    double worst_ns = 0;
    for (u32 t = 0; t < 3600; ++t) {
      script_frame(rt.memory, t);
      const auto begin = std::chrono::steady_clock::now();
      for (u32 n = 0; n < fighters; ++n) {
        ctx.a0() = kFighters[n];
        talvok::smart_ai_before_call(rt, ctx, TALVOK_GUEST_PAD_ROUTINE, 1);
      }
      const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
      total_ns += ns;
      worst_ns = std::max(worst_ns, ns);
      ++frames;
    }
    pass_worst.push_back(worst_ns);
  }
  // The median pass's worst frame: a pass the shared machine preempted does not stand for all.
  std::sort(pass_worst.begin(), pass_worst.end());
  const double worst_ns = pass_worst[pass_worst.size() / 2];
  state.counters["mean_us"] = total_ns / static_cast<double>(frames) / 1000.0;
  state.counters["worst_us"] = worst_ns / 1000.0;
  state.counters["worst_of_all_passes_us"] = pass_worst.back() / 1000.0;
  state.counters["worst_pct_of_frame"] = 100.0 * worst_ns / kFrameNs;
}
BENCHMARK(decision_frames)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

constexpr u32 kLeaf = 0x08808000;

bool leaf(Runtime&, AllegrexContext& ctx) {
  ctx.v0() += 1;
  return true;
}

void nothing(Runtime&, AllegrexContext&, u32, u32) {}
void ai_before(Runtime& runtime, AllegrexContext& ctx, u32 pc, u32 depth) {
  talvok::smart_ai_before_call(runtime, ctx, pc, depth);
}
void ai_after(Runtime& runtime, AllegrexContext& ctx, u32 pc, u32) { talvok::smart_ai_after_call(runtime, ctx, pc); }

void dispatch(benchmark::State& state, bool hooked) {
  kelprun::reset_dispatch_state();
  Runtime rt(0x2000000);
  seat(rt, 2);
  start_ai(rt);
  rt.register_unit(1, kLeaf, 0x4000, leaf, nullptr);
  rt.register_function(kLeaf, leaf, "recomp_unit_0001");
  kelprun::set_before_dispatch_hook(hooked ? ai_before : nothing);
  kelprun::set_after_dispatch_hook(hooked ? ai_after : nothing);
  for (auto _ : state) {
    rt.context.pc() = kLeaf;
    benchmark::DoNotOptimize(kelprun::dispatch_by_pc(rt, rt.context, nullptr));
  }
  kelprun::reset_dispatch_state();
}
void BM_DispatchWithEmptyHooks(benchmark::State& state) { dispatch(state, false); }
void BM_DispatchWithSmartAiHooks(benchmark::State& state) { dispatch(state, true); }
BENCHMARK(BM_DispatchWithEmptyHooks);
BENCHMARK(BM_DispatchWithSmartAiHooks);

void BM_PlayGhostOf64(benchmark::State& state) {
  Runtime rt(0x2000000);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "smart_ai_bench_ghosts";
  std::filesystem::create_directories(folder / "ghosts");
  for (u32 n = 0; n < 64; ++n) {
    std::vector<u32> words(600);
    for (u32 i = 0; i < words.size(); ++i) words[i] = (i * 7 + n) & 0xF0;
    std::ofstream(folder / "ghosts" / ("g" + std::to_string(n) + ".ghost"), std::ios::binary)
        << talvok::encode_ghost(30, 0.5f + 0.1f * static_cast<float>(n), words);
  }
  talvok::smart_ai_state() = talvok::SmartAiState{};
  talvok::smart_ai_setup(rt, folder);
  talvok::SmartAiState& s = talvok::smart_ai_state();
  talvok::load_ghosts(s);
  talvok::AiBrain brain = talvok::init_ai_brain(1, kFighters[1]);
  float distance = 0.5f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(talvok::play_ghost(s, brain, distance));
    distance = distance > 7.0f ? 0.5f : distance + 0.37f;
  }
  state.counters["ghosts"] = static_cast<double>(s.ghosts.size());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PlayGhostOf64)->Unit(benchmark::kMicrosecond);

}  // namespace
