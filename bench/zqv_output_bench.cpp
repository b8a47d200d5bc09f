// The zqv output's guest work for one 256-sample block: a commit of 32 SAS voices' pitch and
// level changes and their apply, two ATRAC3 rings mixed at pitch 0x1000 and 0x1555, one
// audio-out slot, the block's zero-fill and hand-over (game/sound/tests/guest/
// zqv_bench_program.cpp), recompiled and, beside it, under qemu-mipsel. The system calls
// answer at once in both. A block's time is a run of kRounds blocks less a run of none,
// divided by the rounds; the counter "share" is that time against the block's 5.805 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game_zqv_bench_program_program.h"
#include "kelprun/dispatch.h"
#include "kelprun/hle.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kRounds = 2000;
constexpr double kBlockSeconds = 256.0 / 44100.0;

std::vector<u8> rounds_input(u32 rounds) {
  return {reinterpret_cast<const u8*>(&rounds), reinterpret_cast<const u8*>(&rounds) + 4};
}

// Every import the program reaches answers 0 at once; semaphores count their creations so
// that each gets its own id.
void install_answers(kelprun::Runtime& runtime) {
  const kelprun::HleHandler zero = [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) { ctx.v0() = 0; };
  for (const auto& [module, nid] : std::vector<std::pair<const char*, u32>>{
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
    static u32 next = 0x100;
    ctx.v0() = next++;
  });
}

// Seconds of one recompiled run of `rounds` blocks; negative when it did not do them all.
double recompiled_seconds(const kelprun::PspExecutable& executable, u32 rounds) {
  const test_support::RecompiledProgram program = game_zqv_bench_program_program();
  kelprun::reset_dispatch_state();
  auto runtime = std::make_unique<kelprun::Runtime>(0x2000000);
  kelprun::load_psp_segments(executable, runtime->memory, 0x08804000);
  program.register_code(*runtime);
  test_support::install_thread_return(*runtime);
  install_answers(*runtime);
  const std::vector<u8> input = rounds_input(rounds);
  test_support::put_guest_input(*runtime, input);
  runtime->context.sp() = 0x09F00000;
  runtime->context.ra() = test_support::kThreadReturnAddress;
  const auto start = std::chrono::steady_clock::now();
  kelprun::run_loop(*runtime, executable.entry_address(0x08804000), 4000000000ull);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const bool ended = runtime->error_text() == test_support::kThreadReturned;
  const bool all = ended && runtime->memory.load32(recompiled_game_zqv_bench_program::symbols::sym_guest_result) == rounds;
  if (!all) std::fprintf(stderr, "zqv bench: %s\n", runtime->error_text().c_str());
  kelprun::reset_dispatch_state();
  return all ? took.count() : -1.0;
}

double qemu_seconds(u32 rounds) {
  const auto start = std::chrono::steady_clock::now();
  const std::vector<u8> out = test_support::qemu_output(ZQV_BENCH_QEMU_MIPSEL, ZQV_BENCH_LINUX_ELF, rounds_input(rounds));
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  u32 done = 0;
  if (out.size() >= 4) std::memcpy(&done, out.data(), 4);
  return done == rounds ? took.count() : -1.0;
}

template <typename Seconds>
void blocks(benchmark::State& state, Seconds seconds) {
  double total = 0;
  for (auto _ : state) {
    const double base = seconds(0), full = seconds(kRounds);
    if (base < 0 || full < 0) {
      state.SkipWithError("the program did not build every block");
      break;
    }
    const double block = std::max(full - base, 1e-9) / kRounds;
    total += block;
    state.SetIterationTime(block);
  }
  if (state.iterations() > 0) state.counters["share_percent"] = 100.0 * total / static_cast<double>(state.iterations()) / kBlockSeconds;
}

void BM_ZqvOutputBlockRecompiled(benchmark::State& state) {
  const kelprun::PspExecutable executable = kelprun::read_psp_executable(game_zqv_bench_program_program().psp_elf);
  blocks(state, [&](u32 rounds) { return recompiled_seconds(executable, rounds); });
}
BENCHMARK(BM_ZqvOutputBlockRecompiled)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

void BM_ZqvOutputBlockQemu(benchmark::State& state) {
  blocks(state, [](u32 rounds) { return qemu_seconds(rounds); });
}
BENCHMARK(BM_ZqvOutputBlockQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
