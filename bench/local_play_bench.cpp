// Local multiplayer's costs: its two before-call entries inside the fan-out over a mix of
// addresses, with local play off and with four players on a royale's team screen, against the
// fan-out without them; the frame end's work of both; the title menu's label.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "kelprun/runtime.h"
#include "support/menu_disc.h"
#include "talvok/ctrl/controller.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/determinism/determinism.h"
#include "talvok/host/guest_call_hooks.h"
#include "talvok/local_play/local_label.h"
#include "talvok/local_play/local_players.h"
#include "talvok/local_play/royale_colours.h"
#include "talvok/merge/merge_patches.h"
#include "talvok_guest_addresses.h"

namespace {

using kelprun::u32;

constexpr u32 kTask = 0x09800000;
constexpr u32 kRecord = 0x09800100;

// 64 dispatched addresses: mostly the game's other functions, with the script machine's fetch
// (the busiest of local play's own), the memory copy and fighter creation among them.
std::array<u32, 64> address_mix() {
  std::array<u32, 64> mix{};
  for (u32 i = 0; i < mix.size(); ++i) mix[i] = 0x08804000 + i * 0x1234 * 4;
  for (u32 i = 0; i < mix.size(); i += 8) mix[i] = TALVOK_GUEST_SEQ_FETCH2;
  mix[13] = TALVOK_GUEST_SDK_MEMCPY;
  mix[37] = TALVOK_GUEST_CREATE_FIGHTER;
  return mix;
}

// A versus royale's team screen with its script loaded, the select task up and four players.
void royale_team_screen(kelprun::Runtime& runtime) {
  kelprun::GuestMemory& m = runtime.memory;
  const u32 words[] = {0x00720304, 20, 63, 0x00010010, 0x3401, 0x0004DDD0};
  for (u32 i = 0; i < 6; ++i) m.store32(TALVOK_GUEST_TEAM_SCREEN_SCRIPT + 4 * i, words[i]);
  m.store32(TALVOK_GUEST_BATTLE_MODE_WORD, 6);
  m.store32(TALVOK_GUEST_BATTLE_ROYALE_WORD, 0xFFFFFFFFu);
  m.store32(TALVOK_GUEST_CURRENT_SCREEN, kTask);
  m.store32(kTask + 32, 352);
  m.store32(kTask + 28, kRecord);
  talvok::set_players_from_screen({4, 0, 1, 2});
  talvok::local_multiplayer_frame(runtime);
  talvok::local_colours_frame(runtime);
}

struct Fixture {
  Fixture() : runtime(0x2000000) {
    talvok::reset_input_hooks();
    talvok::input_hooks().gpu_frame = [this] { return frame; };
    talvok::reset_local_players();
    talvok::reset_royale_colours();
  }
  ~Fixture() {
    talvok::reset_local_players();
    talvok::reset_royale_colours();
    talvok::reset_input_hooks();
  }
  kelprun::Runtime runtime;
  kelprun::u64 frame = 1;
};

// The fan-out's other entries alone: the merge's redirect, 60 Hz pacing and the input trace.
void BM_FanOutWithoutLocalPlay(benchmark::State& state) {
  Fixture f;
  const std::array<u32, 64> mix = address_mix();
  kelprun::AllegrexContext ctx{};
  for (auto _ : state) {
    for (const u32 pc : mix) {
      talvok::redirect_battle_royale_models(f.runtime, ctx, pc);
      talvok::determinism_before_call(f.runtime, ctx, pc);
      talvok::input_trace(pc);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * mix.size());
}
BENCHMARK(BM_FanOutWithoutLocalPlay);

// The whole fan-out, local play's two entries included; arg 1: players given on a royale's
// team screen.
void BM_FanOut(benchmark::State& state) {
  Fixture f;
  if (state.range(0) == 1) royale_team_screen(f.runtime);
  const std::array<u32, 64> mix = address_mix();
  kelprun::AllegrexContext ctx{};
  ctx.words[kelprun::AllegrexContext::kT0] = TALVOK_GUEST_TEAM_SCREEN_SCRIPT + 24;
  AllocationCounter allocations;
  for (auto _ : state) {
    for (const u32 pc : mix) talvok::before_guest_call(f.runtime, ctx, pc, 3);
    benchmark::ClobberMemory();
  }
  allocations.report(state);
  state.SetItemsProcessed(state.iterations() * mix.size());
}
BENCHMARK(BM_FanOut)->Arg(0)->Arg(1);

// Local play's two entries alone over the mix: what they add to the fan-out.
void BM_LocalPlayEntries(benchmark::State& state) {
  Fixture f;
  if (state.range(0) == 1) royale_team_screen(f.runtime);
  const std::array<u32, 64> mix = address_mix();
  kelprun::AllegrexContext ctx{};
  ctx.words[kelprun::AllegrexContext::kT0] = TALVOK_GUEST_TEAM_SCREEN_SCRIPT + 24;
  for (auto _ : state) {
    for (const u32 pc : mix) {
      talvok::local_multiplayer_before_call(f.runtime, ctx, pc);
      talvok::local_colours_before_call(f.runtime, ctx, pc);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * mix.size());
}
BENCHMARK(BM_LocalPlayEntries)->Arg(0)->Arg(1);

// Both frame works on the royale's team screen with four players; the share of a 16.683 ms
// frame is the time divided by it.
void BM_FrameWorks(benchmark::State& state) {
  Fixture f;
  royale_team_screen(f.runtime);
  for (auto _ : state) {
    talvok::local_multiplayer_frame(f.runtime);
    talvok::local_colours_frame(f.runtime);
    ++f.frame;
  }
  state.counters["share_of_frame"] =
      benchmark::Counter(1.0 / 16.683e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWorks)->Unit(benchmark::kMicrosecond);

// Both labels painted into a fresh menu picture with the machine's fonts.
void BM_DrawLocalLabel(benchmark::State& state) {
  std::vector<kelprun::u8> record(80, 0);
  // A palette of transparent black: the label strip is empty, and every colour ties.
  const std::vector<kelprun::u8> tim2 =
      test_support::indexed_tim2(256, 128, std::vector<std::uint32_t>(256, 0), std::vector<kelprun::u8>(256 * 128, 0));
  record.insert(record.end(), tim2.begin(), tim2.end());
  std::string message;
  std::vector<kelprun::u8> painted;
  for (auto _ : state) {
    painted = record;
    if (!talvok::draw_local_label(painted, message, state.range(0) == 1)) state.SkipWithError(message.c_str());
  }
}
BENCHMARK(BM_DrawLocalLabel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
