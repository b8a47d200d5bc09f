// One SAVE of the game's request through the store, each file written to a temporary file,
// flushed to disk and renamed, against writing the same files in place without the flush:
// the difference is what crash safety costs per save.
#include <benchmark/benchmark.h>

#include <fstream>

#include "kelprun/runtime.h"
#include "support/temp_dir.h"
#include "talvok/utility/savedata_store.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kRequest = 0x08900000;
constexpr u32 kBuffer = 0x08A00000;
constexpr u32 kDataSize = 147456;

void fill_request(kelprun::Runtime& rt) {
  rt.memory.zero(kRequest, 1536);
  rt.memory.store32(kRequest, 1536);
  rt.memory.store32(kRequest + 116, kBuffer);
  rt.memory.store32(kRequest + 120, kDataSize);
  rt.memory.store32(kRequest + 124, kDataSize);
  rt.memory.copy_in(kRequest + 128, std::vector<u8>{'T', 'i', 't', 'l', 'e'});
  rt.memory.store32(kRequest + 1516, 1);
  for (u32 i = 0; i < kDataSize; i += 4) rt.memory.store32(kBuffer + i, i * 2654435761u);
}

void BM_SaveAtomic(benchmark::State& state) {
  test_support::TempDir dir;
  talvok::set_memstick_dir(dir.path());
  kelprun::Runtime rt(0x2000000);
  fill_request(rt);
  const talvok::SavedataNames names{"QXRV52804", "0000", "DATA.BIN"};
  std::string description;
  for (auto _ : state) {
    if (talvok::savedata_save(rt, kRequest, 1536, names, description) != 0) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveAtomic)->Unit(benchmark::kMillisecond);

// The same files (the data and a PARAM.SFO of the size the store writes) replaced in place.
void BM_SaveWithoutFlush(benchmark::State& state) {
  test_support::TempDir dir;
  talvok::set_memstick_dir(dir.path());
  kelprun::Runtime rt(0x2000000);
  fill_request(rt);
  const talvok::SavedataNames names{"QXRV52804", "0000", "DATA.BIN"};
  std::string description;
  talvok::savedata_save(rt, kRequest, 1536, names, description);
  const auto folder = talvok::savedata_folder(names.game, names.save);
  const std::string sfo = test_support::read_file(folder / "PARAM.SFO");
  std::string data(kDataSize, '\0');
  for (auto _ : state) {
    rt.memory.copy_out(kBuffer, {reinterpret_cast<u8*>(data.data()), data.size()});
    std::ofstream(folder / "DATA.BIN", std::ios::binary | std::ios::trunc) << data;
    std::ofstream(folder / "PARAM.SFO", std::ios::binary | std::ios::trunc) << sfo;
  }
}
BENCHMARK(BM_SaveWithoutFlush)->Unit(benchmark::kMillisecond);

}  // namespace
