#include "bench_packages.h"

#include "sdk/string.h"

namespace {

constexpr uint32_t kCodeWords = 28;

}  // namespace

// Each command a quarter circle or a charge, then a button, a commit and the end; each its
// own direction and button.
uint32_t bench_write_commands(uint32_t* block) {
  uint32_t* code = block + 3 * (kBenchCommands + 1);
  for (uint32_t i = 0; i < kBenchCommands; ++i) {
    const uint32_t forward = (i & 1) != 0 ? 0x8 : 0x4, button = 0x10u << (i % 4);
    block[3 * i] = 0x10;
    block[3 * i + 1] = 0;
    block[3 * i + 2] = static_cast<uint32_t>(4 * (code - block));
    const uint32_t words[kCodeWords] = {1, 12, (i % 3 == 0) ? 30u : 1u, 1, 0xF, (i % 3 == 0) ? 4u : 2u,
                                        1, 10, 1, 1, 0xF, 2 | forward,
                                        1, 10, 1, 1, 0xF, forward,
                                        2, 8, 1, 2, 0xF0, button,
                                        0, 100 + i, 10, 27};
    memcpy(code, words, sizeof words);
    code += kCodeWords;
  }
  block[3 * kBenchCommands] = 0xFFFFFFFFu;
  return static_cast<uint32_t>(code - block);
}

// Program i: wait for actions {i mod 9, (i + 4) mod 9} (every action a program fires is in
// some list), a window, an input test, fire i mod 8 + 1, end.
uint32_t bench_write_programs(uint32_t* package, uint32_t at) {
  const uint32_t table = at;
  at += kBenchPrograms;
  for (uint32_t i = 0; i < kBenchPrograms; ++i) {
    package[table + i] = 4 * at;
    const uint32_t program[] = {6, 2, i % 9, (i + 4) % 9, 2, 0xFFFFFFFFu, 40, 2, 3, 2, 0x10u << (i % 4), 0x10u << (i % 4),
                                0, i % 8 + 1, 24};
    for (uint32_t word : program) package[at++] = word;
  }
  return at;
}
