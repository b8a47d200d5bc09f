// The effect-script benchmark's program (bench/effect_script_bench.cpp). Input: frames. A
// typical frame of 40 instances of three threads each (the thread pool's 120): every thread adds and multiplies
// floats, adds and scales a vector, writes it into its node's matrix row, waits a frame and
// loops, seven instructions a frame. Each frame steps the instances as the task list does.
// Output: the frames run, the instances alive, the instructions a frame and a node's value.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "effects/script/eft_script.h"
#include "effects/system/effect_system.h"
#include "guest_input.h"
#include "guest_test.h"

namespace {

constexpr int kInstances = 40;
constexpr int kThreads = 3;
constexpr int kInstructionsPerFrame = 7;
constexpr int kList = 18;

// Room for every effect pool (the script bindings' among them) and what the run makes.
FIXED_ADDRESS alignas(64) uint8_t arena[1u << 20];
FIXED_ADDRESS alignas(64) uint8_t sys_area[128u << 10];
FIXED_ADDRESS float nodes[kInstances * kThreads][16];
FIXED_ADDRESS uint32_t program[32];

constexpr uint32_t head(uint32_t op, uint32_t sub, uint32_t a = 0, uint32_t b = 0) {
  return op | (sub << 8) | (a << 16) | (b << 24);
}

uint32_t f32(float v) { return __builtin_bit_cast(uint32_t, v); }

// r3 += r4; r5 = r3 x r6; r10-r12 += r13-r15; r16-r18 = r10-r12 x r5; row 3 of the node at
// r20 = r16-r18; wait a frame; jump to the top.
void write_program() {
  const uint32_t words[] = {
      head(8, 3, 3, 3), 4u << 24,
      head(8, 5, 5, 3), 6u << 24,
      head(10, 5, 10, 10), 13u << 24,
      head(10, 9, 16, 10), 5u << 24,
      head(10, 20, 45), 48, 20u << 24, 16,
      head(0, 3),
      head(0, 12), static_cast<uint32_t>(-14 * 4),
  };
  for (uint32_t i = 0; i < sizeof words / 4; ++i) program[i] = words[i];
}

void start_instances() {
  for (int i = 0; i < kInstances; ++i) {
    EftScript* s = EftScriptStart(kThreads - 1, 0, 0, kList);
    if (s == nullptr) return;
    for (int t = 0; t < kThreads; ++t) {
      int32_t* r = s->threads[t]->r;
      r[kEftPc] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(program));
      r[4] = static_cast<int32_t>(f32(0.01f * static_cast<float>(t + 1)));
      r[6] = static_cast<int32_t>(f32(0.5f));
      for (int k = 13; k < 16; ++k) r[k] = static_cast<int32_t>(f32(0.001f * static_cast<float>(k)));
      r[20] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(nodes[i * kThreads + t]));
    }
  }
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t frames = 0;
  if (guest_input_read(&frames, sizeof frames) == 0) {
    result_put(0xFFFFFFFFu);
    return;
  }
  HeapInit(&MainHeap, arena, sizeof arena - 16);
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  TaskInit();
  MathInitTables();
  EftSystemInit();
  write_program();
  start_instances();
  for (uint32_t i = 0; i < frames; ++i) TaskSendList(kList, kTaskStep, 0);
  result_put(frames);
  result_put(TaskCount());
  result_put(kInstances * kThreads * kInstructionsPerFrame);
  result_put(__builtin_bit_cast(uint32_t, nodes[0][12]));
}
