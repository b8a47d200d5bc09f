// One compute-bound program (sorting, CRC-32 over a buffer, a float loop) three ways: the
// recompiled guest build on the runtime, the Linux guest build under qemu-mipsel, and the
// same C compiled for the host. The native run, last, prints the CPU time ratios of the three
// (qemu-mipsel's is its own CPU time as a child process).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "compute_generated.h"
#include "cpu_seconds.h"
#include "recompiled_run.h"

namespace native {
#include "compute_kernel.h"
}

namespace kelprun {
namespace {

using bench_support::children_cpu_seconds;
using bench_support::process_cpu_seconds;

constexpr u32 kResultWords = 4;

// CPU seconds of one run of each way, as the runs above measured them (0: not run).
struct RunTimes {
  double recompiled = 0;
  double qemu = 0;
};
RunTimes g_times;

void BM_ComputeRecompiled(benchmark::State& state) {
  const test_support::RecompiledProgram program{COMPUTE_PSP_ELF, generated_compute::register_generated_code, 0, 0};
  std::vector<u32> result(kResultWords);
  double started = 0, total = 0;
  bench_support::run_recompiled_entry(
      state, program, 100000000, [&started](Runtime&) { started = process_cpu_seconds(); },
      [&](Runtime& runtime) {
        total += process_cpu_seconds() - started;
        for (u32 i = 0; i < kResultWords; ++i) {
          result[i] = runtime.memory.load32(generated_compute::symbols::sym_guest_result + 4 * i);
        }
      });
  benchmark::DoNotOptimize(result.data());
  if (state.iterations() != 0) g_times.recompiled = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ComputeRecompiled)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ComputeQemu(benchmark::State& state) {
  const std::string command = std::string(COMPUTE_QEMU_MIPSEL) + " " + COMPUTE_LINUX_ELF;
  std::vector<u32> result(kResultWords);
  const double children_before = children_cpu_seconds();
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
  if (state.iterations() != 0) {
    g_times.qemu = (children_cpu_seconds() - children_before) / static_cast<double>(state.iterations());
  }
}
BENCHMARK(BM_ComputeQemu)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ComputeNative(benchmark::State& state) {
  static unsigned char bytes[COMPUTE_BYTES];
  static int values[COMPUTE_VALUES];
  unsigned result[kResultWords];
  const double started = process_cpu_seconds();
  for (auto _ : state) {
    native::compute_run(result, bytes, values);
    benchmark::DoNotOptimize(result);
  }
  const double native = (process_cpu_seconds() - started) / static_cast<double>(state.iterations());
  if (g_times.recompiled > 0) state.counters["recompiled_per_native"] = g_times.recompiled / native;
  if (g_times.recompiled > 0 && g_times.qemu > 0) {
    state.counters["qemu_per_recompiled"] = g_times.qemu / g_times.recompiled;
  }
}
BENCHMARK(BM_ComputeNative)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kelprun
