// The script machine under load, for the benchmark: a program of 4,000 one-operand commands
// run 250 times, or 200 frames of 64 programs whose 8 threads all wait.
#include "bench_modes.h"
#include "core/base/heap.h"
#include "guest_test.h"
#include "script/seq_vm.h"
#include "test_commands.h"

extern "C" {
// Zero-initialised, so a run where the host writes nothing takes kScriptBenchCommands; C linkage
// keeps the symbol name unmangled for the host.
unsigned script_bench_mode;
}

namespace {

constexpr uint32_t kCommands = 4000;
// 1,000,000 commands / 4,000 a program = 250 runs.
constexpr uint32_t kRuns = SCRIPT_BENCH_COMMANDS / kCommands;
constexpr uint32_t kPrograms = 64;
constexpr uint32_t kThreads = 8;
// 102,400 thread-frames / (64 programs * 8 threads) = 200 frames.
constexpr uint32_t kFrames = SCRIPT_BENCH_THREAD_FRAMES / (kPrograms * kThreads);
constexpr uint32_t kBumpR5 = 0x05000F89;  // bump r5
constexpr uint32_t kEnd = 0x0289;
constexpr uint32_t kWaitForever = 0x7FFFFFFF;

alignas(64) uint8_t area[1u << 20];
// Four header words, the commands, then one end command; writable because SeqInit writes into the
// header.
uint32_t commands[4 + kCommands + 1];
uint32_t waiting[4 + 1];
SeqContext contexts[kPrograms];

void tight_loop() {
  commands[0] = 1;
  commands[2] = 4;
  for (uint32_t i = 0; i < kCommands; ++i) commands[4 + i] = kBumpR5;
  commands[4 + kCommands] = kEnd;
  uint32_t total = 0;
  for (uint32_t run = 0; run < kRuns; ++run) {
    SeqContext context;
    SeqInit(&context, reinterpret_cast<uint8_t*>(commands), nullptr, 0, nullptr);
    SeqRunFrame(&context, 0);
    // r5 must be read before SeqFree; the context is new each run, so the sum gathers what each
    // run left.
    total += context.records[1].r[5];
    SeqFree(&context, 0);
  }
  result_put(total);
}

void waiting_frames() {
  waiting[0] = kThreads;
  waiting[2] = 4;
  waiting[4] = kEnd;
  for (SeqContext& context : contexts) {
    // The 64 contexts share one program array and differ only in their own thread records.
    SeqInit(&context, reinterpret_cast<uint8_t*>(waiting), nullptr, 0, nullptr);
    for (uint32_t i = 1; i <= kThreads; ++i) {
      // Thread records count from 1. Each thread is parked on the end command, and its wait far
      // outlasts the 200 frames, so the command is not reached.
      context.records[i].r[kSeqPc] = reinterpret_cast<uint32_t>(waiting + 4);
      context.records[i].r[kSeqWait] = kWaitForever;
    }
  }
  uint32_t live = 0;
  for (uint32_t frame = 0; frame < kFrames; ++frame) {
    for (SeqContext& context : contexts) live += SeqRunFrame(&context, 0);
  }
  result_put(live);
}

}  // namespace

void test_main(void) {
  HeapInit(&MainHeap, area, sizeof area);
  SeqVmInit();
  TestCommandsInstall();
  if (script_bench_mode == kScriptBenchFrames) {
    waiting_frames();
  } else {
    tight_loop();
  }
}
