// The replay module's costs. The hooks around every guest call at a pc they do not act on,
// against a call pair that does nothing (target: under 3 ns more). A four-fighter tick
// recorded and one played (the pad code's run and four runs of the input routine, each with
// both hooks), against a frame's 16.683 ms (target: under 0.05 ms). Writing and reading a
// three-minute match at 60 Hz (10,800 ticks of two fighters whose input changes every few
// ticks, one controller block per tick with a few changed bytes), and listing a folder of 200
// replays by their headers (each with the seven set-up memory lines a recording keeps).
// Targets: the read under 50 ms, the listing under 100 ms.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>

#include "kelprun/runtime.h"
#include "support/temp_dir.h"
#include "talvok/replay/replay.h"
#include "talvok/replay_folder/replay_folder.h"
#include "talvok/replay_format/replay_file.h"
#include "talvok_guest_addresses.h"

namespace {

using talvok::ReplayData;

constexpr kelprun::u32 kThreeMinutes = 10'800;

void add_setup_memory(ReplayData& d) {
  const std::pair<kelprun::u32, std::size_t> ranges[] = {{0x08A4037C, 1760}, {0x08A40A5C, 4},   {0x08A40A60, 4},
                                                         {0x08A41448, 4908}, {0x08A44338, 1208}, {0x08BB90A8, 4},
                                                         {0x08BB9120, 4}};
  for (const auto& [address, size] : ranges) d.memory.push_back({address, std::string(size, '\x21')});
}

ReplayData three_minute_match() {
  std::mt19937 random(7);
  ReplayData d;
  d.recorded = "2026-11-19T21:05:33";
  d.mode = 6;
  d.present = {true, true, false, false};
  d.fighter_names = {"ren", "kazu", "-", "-"};
  d.ticks = kThreeMinutes;
  add_setup_memory(d);
  talvok::ReplayTick tick;
  tick.present = {1, 1, 0, 0};
  talvok::ControllerBlock block{};
  for (kelprun::u32 t = 0; t < kThreeMinutes; ++t) {
    for (std::size_t slot = 0; slot < 2; ++slot) {
      if (random() % 4 == 0) tick.inputs[slot].buttons = random() & 0xFFFF;
      if (random() % 8 == 0) tick.inputs[slot].extra[random() % 24] = static_cast<kelprun::u8>(random());
    }
    d.inputs.push_back(tick);
    if (t % 30 == 0) d.check_words[t] = {static_cast<kelprun::u32>(random()), 2, 0, 0, 5};
    block[0] = static_cast<kelprun::u8>(t);  // the pad records' time stamp moves every run
    block[random() % 924] = static_cast<kelprun::u8>(random());
    d.controller_blocks.push_back(block);
  }
  return d;
}

constexpr kelprun::u32 kSite = 0x08C00000;
constexpr kelprun::u32 kFighters[4] = {0x09000000, 0x09010000, 0x09020000, 0x09030000};

// A runtime with four fighters in their object slots and the battle-begin words at kSite.
struct BattleMemory {
  kelprun::Runtime runtime{0x2000000};
  kelprun::AllegrexContext ctx{};
  test_support::TempDir dir;

  BattleMemory() {
    talvok::replay_setup(runtime, dir.path());
    for (kelprun::u32 slot = 0; slot < 4; ++slot) {
      runtime.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot, 1);
      runtime.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4, kFighters[slot]);
      runtime.memory.store32(kFighters[slot] + 544, 1);
    }
    const kelprun::u32 words[] = {0x3F1A0104, 0x00000001, 0x3F1D0809, 0x0002AEB4};
    for (kelprun::u32 i = 0; i < 4; ++i) runtime.memory.store32(kSite + 4 * i, words[i]);
  }
  ~BattleMemory() { talvok::reset_replay_state(); }
  void battle_begins() {
    ctx.gpr(8) = kSite;
    talvok::replay_before_call(runtime, ctx, TALVOK_GUEST_SEQ_FETCH2);
  }
  void tick(kelprun::u32 buttons) {
    talvok::replay_before_call(runtime, ctx, TALVOK_GUEST_PAD_UPDATE);
    talvok::replay_after_call(runtime, ctx, TALVOK_GUEST_PAD_UPDATE);
    for (kelprun::u32 fighter : kFighters) {
      runtime.memory.store32(fighter + 7064, buttons);
      ctx.gpr(4) = fighter;
      talvok::replay_before_call(runtime, ctx, TALVOK_GUEST_PAD_ROUTINE);
      talvok::replay_after_call(runtime, ctx, TALVOK_GUEST_PAD_ROUTINE);
    }
  }
};

[[gnu::noinline]] void no_hook(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc) {
  benchmark::DoNotOptimize(&runtime);
  benchmark::DoNotOptimize(&ctx);
  benchmark::DoNotOptimize(pc);
}

void BM_NoHookPair(benchmark::State& state) {
  BattleMemory battle;
  kelprun::u32 pc = 0x08900000;
  for (auto _ : state) {
    no_hook(battle.runtime, battle.ctx, pc);
    no_hook(battle.runtime, battle.ctx, pc);
    benchmark::DoNotOptimize(pc += 4);
  }
}
BENCHMARK(BM_NoHookPair);

void BM_HooksAtAnUnhookedPc(benchmark::State& state) {
  BattleMemory battle;
  battle.battle_begins();
  // Pcs inside the span of the hooked routines, where the pc is compared with each of them.
  kelprun::u32 pc = 0x08900000;
  for (auto _ : state) {
    talvok::replay_before_call(battle.runtime, battle.ctx, pc);
    talvok::replay_after_call(battle.runtime, battle.ctx, pc);
    benchmark::DoNotOptimize(pc += 4);
    if (pc > 0x08930000) pc = 0x08900000;
  }
}
BENCHMARK(BM_HooksAtAnUnhookedPc);

// Three minutes of ticks at most, one battle.
constexpr kelprun::u64 kTicks = 10'800;

void BM_RecordedFourFighterTick(benchmark::State& state) {
  BattleMemory battle;
  battle.battle_begins();
  kelprun::u32 t = 0;
  for (auto _ : state) battle.tick(++t / 4);
}
BENCHMARK(BM_RecordedFourFighterTick)->Iterations(kTicks)->Unit(benchmark::kMicrosecond);

void BM_PlayedFourFighterTick(benchmark::State& state) {
  BattleMemory battle;
  // No check words: the bench's fighters are not where a recording would have them.
  ReplayData d;
  d.rate = 30;
  d.ticks = kTicks + 1;
  talvok::ReplayTick tick;
  tick.present = {1, 1, 1, 1};
  for (kelprun::u64 t = 0; t <= kTicks; ++t) {
    for (auto& input : tick.inputs) input.buttons = static_cast<kelprun::u32>(t / 3);
    d.inputs.push_back(tick);
  }
  d.controller_blocks.resize(2);
  talvok::save_replay_file(d, battle.dir.path() / "bench.qrnr");
  if (!talvok::arm_replay("bench.qrnr")) state.SkipWithError("the replay was not armed");
  battle.battle_begins();
  for (auto _ : state) battle.tick(0);
  if (talvok::replay_player_state() != talvok::PlayerState::Playing) state.SkipWithError("the playback ended early");
}
BENCHMARK(BM_PlayedFourFighterTick)->Iterations(kTicks)->Unit(benchmark::kMicrosecond);

void BM_WriteThreeMinuteReplay(benchmark::State& state) {
  const ReplayData d = three_minute_match();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = talvok::replay_file_text(d);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteThreeMinuteReplay)->Unit(benchmark::kMillisecond);

void BM_ReadThreeMinuteReplay(benchmark::State& state) {
  const std::string text = talvok::replay_file_text(three_minute_match());
  for (auto _ : state) {
    std::istringstream in(text);
    ReplayData d;
    std::string error;
    if (!talvok::read_replay_file(in, d, error, false)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(d.inputs.size());
  }
}
BENCHMARK(BM_ReadThreeMinuteReplay)->Unit(benchmark::kMillisecond);

void BM_List200Headers(benchmark::State& state) {
  test_support::TempDir dir;
  ReplayData header;
  header.present = {true, true, false, false};
  header.ticks = kThreeMinutes;
  add_setup_memory(header);
  for (int n = 0; n < 200; ++n) {
    header.recorded = "2026-11-19T21:" + std::to_string(10 + n / 60) + ":" + std::to_string(10 + n % 50);
    dir.write_file(std::to_string(1000 + n) + ".qrnr", talvok::replay_file_text(header));
  }
  for (auto _ : state) {
    const auto list = talvok::scan_replay_folder(dir.path(), true);
    if (list.size() != 200) state.SkipWithError("not every replay was listed");
  }
}
BENCHMARK(BM_List200Headers)->Unit(benchmark::kMillisecond);

}  // namespace
