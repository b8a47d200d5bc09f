// One compute-bound program (sorting, CRC-32 over a buffer, a float loop) three ways: the
// recompiled guest build on the runtime, the Linux guest build under qemu-mipsel, and the
// same C compiled for the host.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "compute_generated.h"
#include "recompiled_run.h"

namespace native {
#include "compute_kernel.h"
}

namespace kelprun {
namespace {

constexpr u32 kResultWords = 4;

void BM_ComputeRecompiled(benchmark::State& state) {
  const test_support::RecompiledProgram program{COMPUTE_PSP_ELF, generated_compute::register_generated_code, 0, 0};
  std::vector<u32> result(kResultWords);
  bench_support::run_recompiled_entry(state, program, 100000000, [](Runtime&) {}, [&result](Runtime& runtime) {
    for (u32 i = 0; i < kResultWords; ++i) {
      result[i] = runtime.memory.load32(generated_compute::symbols::sym_guest_result + 4 * i);
    }
  });
  benchmark::DoNotOptimize(result.data());
}
BENCHMARK(BM_ComputeRecompiled)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ComputeQemu(benchmark::State& state) {
  const std::string command = std::string(COMPUTE_QEMU_MIPSEL) + " " + COMPUTE_LINUX_ELF;
  std::vector<u32> result(kResultWords);
  for (auto _ : state) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe || std::fread(result.data(), 4, kResultWords, pipe.get()) != kResultWords) {
      state.SkipWithError("qemu-mipsel gave no result");
      break;
    }
    // Drain the rest of the buffer so that the program's write completes.
    char rest[4096];
    while (std::fread(rest, 1, sizeof rest, pipe.get()) == sizeof rest) {
    }
  }
  benchmark::DoNotOptimize(result.data());
}
BENCHMARK(BM_ComputeQemu)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ComputeNative(benchmark::State& state) {
  static unsigned char bytes[COMPUTE_BYTES];
  static int values[COMPUTE_VALUES];
  unsigned result[kResultWords];
  for (auto _ : state) {
    native::compute_run(result, bytes, values);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_ComputeNative)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kelprun
