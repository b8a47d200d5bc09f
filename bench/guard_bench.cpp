// Video-memory loads and stores on the memory view's path with no guard armed and with one
// page guarded elsewhere in video memory (compare with memory_view_bench's RAM path).
#include <benchmark/benchmark.h>

#include <vector>

#include "kelprun/memory_view.h"
#include "kelprun/runtime.h"

namespace kelprun {
namespace {

constexpr u32 kBase = 0x04080000;
constexpr u32 kWords = 4096;

void BM_VideoViewLoadStore(benchmark::State& state) {
  Runtime runtime(0x2000000);
  if (state.range(0) != 0) {
    runtime.memory.set_guard_handler([](u32) { return false; });
    runtime.memory.arm_guard_pages(0x1F0000, GuestMemory::kGuardPageSize);
  }
  std::vector<u32> addresses(kWords);
  for (u32 i = 0; i < kWords; ++i) addresses[i] = kBase + 4 * ((i * 97 + 1) % kWords);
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
// 0: no guard armed; 1: one page armed elsewhere.
BENCHMARK(BM_VideoViewLoadStore)->Arg(0)->Arg(1);

}  // namespace
}  // namespace kelprun
