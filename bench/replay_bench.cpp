// The replay file's costs: writing and reading a three-minute match at 60 Hz (10,800 ticks of
// two fighters whose input changes every few ticks, one controller block per tick with a few
// changed bytes), and listing a folder of 200 replays by their headers (each with the seven
// set-up memory lines a recording keeps). Targets: the read under 50 ms, the listing under
// 100 ms.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>

#include "support/temp_dir.h"
#include "talvok/replay_folder/replay_folder.h"
#include "talvok/replay_format/replay_file.h"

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
