// The guest entry the script fuzzer calls: a program from the input bytes run for 16 frames
// on a fresh heap, with the test commands in the command table.
#include "core/heap.h"
#include "guest_test.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "test_commands.h"

namespace {

constexpr uint32_t kFrames = 16;
constexpr uint32_t kProgramBytes = 64u << 10;

alignas(64) uint8_t arena[1u << 20];
alignas(16) uint8_t program[kProgramBytes];

}  // namespace

extern "C" {

// The live threads after the last frame, or -1 when the program did not start.
int32_t fuzz_seq_run(const uint8_t* bytes, uint32_t size) {
  HeapInit(&MainHeap, arena, sizeof arena - 16);
  SeqVmInit();
  TestCommandsInstall();
  memset(program, 0, sizeof program);
  memcpy(program, bytes, size < kProgramBytes ? size : kProgramBytes);
  SeqContext context;
  SeqInit(&context, program, nullptr, 0, nullptr);
  if (context.records == nullptr) return -1;
  int32_t live = 0;
  for (uint32_t frame = 0; frame < kFrames; ++frame) live = SeqRunFrame(&context, 0);
  SeqFree(&context, 0);
  return live;
}

}  // extern "C"

void test_main(void) {}
