// The guest entries the script fuzzer calls: the machine set up once on a fresh heap, with
// the test commands (but the looping ones) in the command table, then for each input a
// program from its bytes run for 16 frames.
#include "core/base/heap.h"
#include "guest_test.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "test_commands.h"

namespace {

constexpr uint32_t kFrames = 16;
constexpr uint32_t kSpin = 9;
constexpr uint32_t kJump = 13;
constexpr uint32_t kProgramBytes = 64u << 10;

alignas(64) uint8_t arena[1u << 20];
alignas(16) uint8_t program[kProgramBytes];
SeqCommandFn test_commands;

// The test commands without the two that can loop (a program of straight code ends within
// its 64 KiB): they end the thread. The machine's own limit of 2^24 commands a turn is
// checked by its tests; reached here it would make one input take minutes.
uint32_t* bounded_commands(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  const uint32_t sub = (*pc >> 8) & 0xFF;
  if (sub != kSpin && sub != kJump) return test_commands(context, thread, pc);
  thread->r[kSeqPc] = 0;
  return nullptr;
}

}  // namespace

extern "C" {

void fuzz_seq_start(void) {
  HeapInit(&MainHeap, arena, sizeof arena - 16);
  SeqVmInit();
  TestCommandsInstall();
  test_commands = SeqCommandTable[137];
  SeqCommandTable[137] = bounded_commands;
}

// The live threads after the last frame, or -1 when the program did not start. The program
// area is zero past the bytes: the fuzzer puts the RAM fuzz_seq_start left back before each
// input.
int32_t fuzz_seq_run(const uint8_t* bytes, uint32_t size) {
  memcpy(program, bytes, size < kProgramBytes ? size : kProgramBytes);
  SeqContext context;
  SeqInit(&context, program, nullptr, 0, nullptr);
  if (context.records == nullptr) return -1;
  int32_t live = 0;
  for (uint32_t frame = 0; frame < kFrames; ++frame) live = SeqRunFrame(&context, 0);
  SeqFree(&context, 0);
  return live;
}

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(fuzz_seq_start)));
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(fuzz_seq_run)));
}

}  // extern "C"
