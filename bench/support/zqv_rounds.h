// The zqv benchmarks' runs: a program of rounds of the library's guest work, recompiled in a
// fresh runtime where every system call it reaches answers at once, and under qemu-mipsel.
// A round's time is a run of `rounds` rounds less a run of none, divided by the rounds; the
// counter "share_percent" is that time against the period the round stands for.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/hle.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "support/guest_program_run.h"

namespace bench_support {

// Every import the zqv programs reach answers 0 at once; semaphores count their creations so
// that each gets its own id.
inline void install_zqv_answers(kelprun::Runtime& runtime) {
  const kelprun::HleHandler zero = [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) { ctx.v0() = 0; };
  for (const auto& [module, nid] : std::vector<std::pair<const char*, kelprun::u32>>{
           {"sceSasCore", 0x42778A9F}, {"sceSasCore", 0xA3589D81}, {"sceSasCore", 0x50A14DFC},
           {"sceSasCore", 0x68A46B95}, {"sceSasCore", 0x440CA7D8}, {"sceSasCore", 0xAD84D37F},
           {"sceSasCore", 0xD5A229C9}, {"sceSasCore", 0xF983B186}, {"sceAudio", 0x2D53F36E},
           {"ThreadManForUser", 0x28B6489C}, {"ThreadManForUser", 0x3F53E640},
           {"ThreadManForUser", 0x4E3A1105}, {"ThreadManForUser", 0x55C20A00},
           {"ThreadManForUser", 0x1FB15A32}, {"ThreadManForUser", 0xEF9E4C70},
           {"UtilsForUser", 0xB435DEC5}, {"Kernel_Library", 0x092968F4}, {"Kernel_Library", 0x5F10D406}}) {
    kelprun::register_hle(runtime, module, nid, zero);
  }
  kelprun::register_hle(runtime, "ThreadManForUser", 0xD6DA4BA1, [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
    static kelprun::u32 next = 0x100;
    ctx.v0() = next++;
  });
}

// Seconds of one recompiled run over the input; negative when the program's result is not
// `rounds` (its stop reason is printed).
inline double zqv_recompiled_seconds(const test_support::RecompiledProgram& program,
                                     const kelprun::PspExecutable& executable, kelprun::u32 result_symbol,
                                     const std::vector<kelprun::u8>& input, kelprun::u32 rounds) {
  kelprun::reset_dispatch_state();
  auto runtime = std::make_unique<kelprun::Runtime>(0x2000000);
  kelprun::load_psp_segments(executable, runtime->memory, 0x08804000);
  program.register_code(*runtime);
  test_support::install_thread_return(*runtime);
  install_zqv_answers(*runtime);
  test_support::put_guest_input(*runtime, input);
  runtime->context.sp() = 0x09F00000;
  runtime->context.ra() = test_support::kThreadReturnAddress;
  const auto start = std::chrono::steady_clock::now();
  kelprun::run_loop(*runtime, executable.entry_address(0x08804000), 4000000000ull);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const bool ended = runtime->error_text() == test_support::kThreadReturned;
  const bool all = ended && runtime->memory.load32(result_symbol) == rounds;
  if (!all) std::fprintf(stderr, "zqv bench: %s\n", runtime->error_text().c_str());
  kelprun::reset_dispatch_state();
  return all ? took.count() : -1.0;
}

inline double zqv_qemu_seconds(const char* qemu, const char* elf, const std::vector<kelprun::u8>& input,
                               kelprun::u32 rounds) {
  const auto start = std::chrono::steady_clock::now();
  const std::vector<kelprun::u8> out = test_support::qemu_output(qemu, elf, input);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  kelprun::u32 done = 0;
  if (out.size() >= 4) std::memcpy(&done, out.data(), 4);
  return done == rounds ? took.count() : -1.0;
}

// Times rounds by `seconds(rounds)`, the run of none subtracted.
template <typename Seconds>
void time_zqv_rounds(benchmark::State& state, kelprun::u32 rounds, double period_seconds, Seconds seconds) {
  double total = 0;
  for (auto _ : state) {
    const double base = seconds(0), full = seconds(rounds);
    if (base < 0 || full < 0) {
      state.SkipWithError("the program did not do every round");
      break;
    }
    const double round = std::max(full - base, 1e-9) / rounds;
    total += round;
    state.SetIterationTime(round);
  }
  if (state.iterations() > 0)
    state.counters["share_percent"] = 100.0 * total / static_cast<double>(state.iterations()) / period_seconds;
}

}  // namespace bench_support
