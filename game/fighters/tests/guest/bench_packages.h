// The benchmarks' package data: 52 special-move commands and 72 action programs of the usual
// shapes, written into a data block.
#pragma once

#include <stdint.h>

enum : uint32_t { kBenchCommands = 52, kBenchPrograms = 72 };

// The command list (with its byte code after it) at `block`; the words written.
uint32_t bench_write_commands(uint32_t* block);
// The action table at word `at` of the package and its programs after it, offsets from the
// package's start; the word after the last.
uint32_t bench_write_programs(uint32_t* package, uint32_t at);
