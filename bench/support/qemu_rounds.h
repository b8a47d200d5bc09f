// A qemu-mipsel figure per round of work: a run of the input that does `rounds` rounds less a
// run of the one that does none (qemu's start, the input's read and the program's set-up),
// divided by the rounds, in qemu-mipsel's CPU time as a child process. The program's first
// output word tells the rounds it did; a run that did not do them all ends the benchmark with
// `error`.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cpu_seconds.h"
#include "support/guest_program_run.h"

namespace bench_support {

// CPU seconds of one run; negative when its first word is not `rounds`.
inline double qemu_rounds_seconds(const char* qemu, const char* elf, const std::vector<kelprun::u8>& input,
                                  kelprun::u32 rounds) {
  const double start = children_cpu_seconds();
  const std::vector<kelprun::u8> out = test_support::qemu_output(qemu, elf, input);
  const double took = children_cpu_seconds() - start;
  kelprun::u32 done = ~0u;
  if (out.size() >= 4) std::memcpy(&done, out.data(), 4);
  return done == rounds ? took : -1.0;
}

inline void time_qemu_rounds(benchmark::State& state, const char* qemu, const char* elf,
                             const std::vector<kelprun::u8>& none, const std::vector<kelprun::u8>& some,
                             kelprun::u32 rounds, const char* error) {
  for (auto _ : state) {
    const double base = qemu_rounds_seconds(qemu, elf, none, 0), full = qemu_rounds_seconds(qemu, elf, some, rounds);
    if (base < 0 || full < 0) {
      state.SkipWithError(error);
      break;
    }
    state.SetIterationTime(std::max(full - base, 1e-9) / rounds);
  }
}

}  // namespace bench_support
