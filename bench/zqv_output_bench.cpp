// The zqv output's guest work for one 256-sample block: a commit of 32 SAS voices' pitch and
// level changes and their apply, two ATRAC3 rings mixed at pitch 0x1000 and 0x1555, one
// audio-out slot, the block's zero-fill and hand-over (game/sound/tests/guest/
// zqv_bench_program.cpp), recompiled and, beside it, under qemu-mipsel. The system calls
// answer at once in both. A block's time is a run of kRounds blocks less a run of none,
// divided by the rounds; the counter "share" is that time against the block's 5.805 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "game_zqv_bench_program_program.h"
#include "support/zqv_rounds.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kRounds = 2000;
constexpr double kBlockSeconds = 256.0 / 44100.0;

std::vector<u8> rounds_input(u32 rounds) {
  return {reinterpret_cast<const u8*>(&rounds), reinterpret_cast<const u8*>(&rounds) + 4};
}

void BM_ZqvOutputBlockRecompiled(benchmark::State& state) {
  const test_support::RecompiledProgram program = game_zqv_bench_program_program();
  const kelprun::PspExecutable executable = kelprun::read_psp_executable(program.psp_elf);
  bench_support::time_zqv_rounds(state, kRounds, kBlockSeconds, [&](u32 rounds) {
    return bench_support::zqv_recompiled_seconds(program, executable,
                                                 recompiled_game_zqv_bench_program::symbols::sym_guest_result,
                                                 rounds_input(rounds), rounds);
  });
}
BENCHMARK(BM_ZqvOutputBlockRecompiled)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

void BM_ZqvOutputBlockQemu(benchmark::State& state) {
  bench_support::time_zqv_rounds(state, kRounds, kBlockSeconds, [](u32 rounds) {
    return bench_support::zqv_qemu_seconds(ZQV_BENCH_QEMU_MIPSEL, ZQV_BENCH_LINUX_ELF, rounds_input(rounds), rounds);
  });
}
BENCHMARK(BM_ZqvOutputBlockQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
