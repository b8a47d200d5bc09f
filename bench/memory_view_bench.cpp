// A memory-view load and store in RAM against a raw host access, and in video memory with and
// without a guarded page elsewhere. Guest memory takes its reserved layout (one host access
// for either); KELPRUN_CHECKED_MEMORY=1 times the checked layout instead.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "kelprun/memory_view.h"
#include "kelprun/runtime.h"

namespace kelprun {
namespace {

constexpr u32 kBase = 0x08900000;
constexpr u32 kWords = 4096;  // 16 KiB: stays in the first-level cache

// Guest addresses in a scattered order, as guest code produces them, so that neither loop
// can be turned into wide host operations.
std::vector<u32> scattered_addresses(u32 base = kBase) {
  std::vector<u32> addresses(kWords);
  for (u32 i = 0; i < kWords; ++i) addresses[i] = base + 4 * ((i * 97 + 1) % kWords);
  return addresses;
}

void BM_MemoryViewLoadStore(benchmark::State& state) {
  Runtime runtime(0x2000000);
  const std::vector<u32> addresses = scattered_addresses();
  const MemoryView view = make_memory_view(runtime);
  for (auto _ : state) {
    for (u32 i = 0; i < kWords; ++i) {
      const u32 address = addresses[i];
      store32(view, address, load32(view, address) + i);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<i64>(state.iterations()) * kWords);
}
BENCHMARK(BM_MemoryViewLoadStore);

// The same in video memory: with no guarded page (0) and with one page guarded elsewhere in
// video memory (1).
void BM_MemoryViewVideoLoadStore(benchmark::State& state) {
  Runtime runtime(0x2000000);
  if (state.range(0) != 0) {
    runtime.memory.set_guard_handler([](u32) { return false; });
    runtime.memory.arm_guard_pages(0x1F0000, GuestMemory::kGuardPageSize);
  }
  const std::vector<u32> addresses = scattered_addresses(0x04080000);
  const MemoryView view = make_memory_view(runtime);
  for (auto _ : state) {
    for (u32 i = 0; i < kWords; ++i) {
      const u32 address = addresses[i];
      store32(view, address, load32(view, address) + i);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<i64>(state.iterations()) * kWords);
}
BENCHMARK(BM_MemoryViewVideoLoadStore)->Arg(0)->Arg(1);

void BM_RawHostLoadStore(benchmark::State& state) {
  Runtime runtime(0x2000000);
  const std::vector<u32> addresses = scattered_addresses();
  u8* const ram = runtime.memory.ram_base();
  for (auto _ : state) {
    for (u32 i = 0; i < kWords; ++i) {
      u8* const host = ram + (addresses[i] - GuestMemory::kRamStart);
      u32 value;
      std::memcpy(&value, host, sizeof value);
      value += i;
      std::memcpy(host, &value, sizeof value);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<i64>(state.iterations()) * kWords);
}
BENCHMARK(BM_RawHostLoadStore);

// Addresses that only the run-time value decides, as in guest code: a dependent chain.
void BM_MemoryViewPointerChase(benchmark::State& state) {
  Runtime runtime(0x2000000);
  for (u32 i = 0; i < kWords; ++i) {
    runtime.memory.store32(kBase + 4 * i, kBase + 4 * ((i * 97 + 1) % kWords));
  }
  const MemoryView view = make_memory_view(runtime);
  u32 address = kBase;
  for (auto _ : state) {
    for (u32 i = 0; i < kWords; ++i) address = load32(view, address);
    benchmark::DoNotOptimize(address);
  }
  state.SetItemsProcessed(static_cast<i64>(state.iterations()) * kWords);
}
BENCHMARK(BM_MemoryViewPointerChase);

void BM_RawHostPointerChase(benchmark::State& state) {
  Runtime runtime(0x2000000);
  for (u32 i = 0; i < kWords; ++i) {
    runtime.memory.store32(kBase + 4 * i, kBase + 4 * ((i * 97 + 1) % kWords));
  }
  const u8* const ram = runtime.memory.ram_base();
  u32 address = kBase;
  for (auto _ : state) {
    for (u32 i = 0; i < kWords; ++i) {
      std::memcpy(&address, ram + (address - GuestMemory::kRamStart), sizeof address);
    }
    benchmark::DoNotOptimize(address);
  }
  state.SetItemsProcessed(static_cast<i64>(state.iterations()) * kWords);
}
BENCHMARK(BM_RawHostPointerChase);

}  // namespace
}  // namespace kelprun
