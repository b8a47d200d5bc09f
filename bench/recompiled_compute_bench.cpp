// One compute-bound program (sorting, CRC-32 over a buffer, a float loop) three ways: the
// recompiled guest build on the runtime, the Linux guest build under qemu-mipsel, and the
// same C compiled for the host.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "compute_generated.h"
#include "kelprun/dispatch.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "support/guest_program_run.h"

namespace native {
#include "compute_kernel.h"
}

namespace kelprun {
namespace {

constexpr u32 kResultWords = 4;

void BM_ComputeRecompiled(benchmark::State& state) {
  const PspExecutable executable = read_psp_executable(COMPUTE_PSP_ELF);
  std::vector<u32> result(kResultWords);
  for (auto _ : state) {
    state.PauseTiming();
    reset_dispatch_state();
    auto runtime = std::make_unique<Runtime>(0x2000000);
    load_psp_segments(executable, runtime->memory, 0x08804000);
    generated_compute::register_generated_code(*runtime);
    // The program's first thread returns to a host function that ends the run.
    test_support::install_thread_return(*runtime);
    runtime->context.sp() = 0x09F00000;
    runtime->context.ra() = test_support::kThreadReturnAddress;
    state.ResumeTiming();
    run_loop(*runtime, executable.entry_address(0x08804000), 100000000);
    state.PauseTiming();
    if (runtime->error_text() != test_support::kThreadReturned) state.SkipWithError(runtime->error_text().c_str());
    for (u32 i = 0; i < kResultWords; ++i) {
      result[i] = runtime->memory.load32(generated_compute::symbols::sym_guest_result + 4 * i);
    }
    runtime.reset();
    state.ResumeTiming();
  }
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
