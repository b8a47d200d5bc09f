// Runs a guest test program under qemu-mipsel once per benchmark iteration and reads all it
// writes, so the timed figure includes starting qemu. A run that writes nothing ends the
// benchmark with an error.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace bench_support {

inline void run_under_qemu(benchmark::State& state, const char* qemu, const char* linux_elf) {
  const std::string command = std::string(qemu) + " " + linux_elf;
  for (auto _ : state) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[4096];
    std::size_t total = 0;
    for (std::size_t got; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
      total += got;
    }
    if (total == 0) {
      state.SkipWithError("qemu-mipsel gave no result");
      break;
    }
  }
}

}  // namespace bench_support
