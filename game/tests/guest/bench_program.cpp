// The game heap, tasks and node pool under load, for the benchmark: bench_mode (set by the
// benchmark before the run) picks the 100,000-step heap trace with the roving start or with
// every search from the first block, a task walk over 1,000 tasks, or node allocations with
// 511 of 512 in use; the table angle functions against the SDK's atan2f and sinf; the pad
// update of four records; the debug console's puts.
#include "bench_modes.h"
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "core/platform/pad_input.h"
#include "core/base/math_tables.h"
#include "core/base/node_pool.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "guest_test.h"
#include "heap_trace_run.h"
#include "sdk/math.h"
#include "sdk/string.h"

extern "C" {
unsigned bench_mode;
}

namespace {

constexpr uint32_t kTraceSteps = 100000;
constexpr uint32_t kTasks = 1000;
constexpr uint32_t kWalks = 100;
constexpr uint32_t kNodeRounds = 20000;
constexpr uint32_t kMathCalls = 2000000;

uint32_t steps_run;

int count_step(void*, uint32_t) {
  ++steps_run;
  return 0;
}

void task_walk() {
  HeapInit(&MainHeap, trace_area, sizeof trace_area);
  TaskInit();
  for (uint32_t i = 0; i < kTasks; ++i)
    TaskCreate(static_cast<int>(i % kTaskLists), count_step, 16);
  for (uint32_t i = 0; i < kWalks; ++i) TaskRunAll();
  result_put(steps_run);
}

void node_new() {
  NodeInit();
  for (int i = 0; i + 1 < kNodeCount; ++i) NodeNew();
  uint32_t found = 0;
  for (uint32_t i = 0; i < kNodeRounds; ++i) {
    Node* node = NodeNew();
    found += node != nullptr;
    NodeRemove(node);
  }
  result_put(found);
}

alignas(64) uint8_t sys_area[0x20000];

// One angle function over a spread of vectors or angles; the sum keeps the calls.
void maths(unsigned mode) {
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
  float sum = 0.0f;
  const uint32_t calls = mode == kTablesOnly ? 0 : kMathCalls;
  for (uint32_t i = 0; i < calls; ++i) {
    const float x = static_cast<float>(static_cast<int32_t>(i * 2654435761u) >> 16);
    const float y = static_cast<float>(static_cast<int32_t>(i * 40503u) >> 4);
    switch (mode) {
      case kAtan2Table:
        sum += static_cast<float>(MathAtan2Angle16(y, x));
        break;
      case kAtan2Sdk:
        sum += atan2f(y, x);
        break;
      case kSineTable:
        sum += MathSin16(static_cast<int32_t>(i * 7));
        break;
      default:
        sum += sinf(static_cast<float>(i) * 0.000383f);
        break;
    }
  }
  result_put(static_cast<uint32_t>(static_cast<int32_t>(sum)));
}

constexpr uint32_t kPadUpdates = 200000;

// Four assigned pads whose buttons and sticks change every update (the stick angles need
// the tables: the tables-only run is the baseline to take off).
void pad_updates() {
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
  for (int pad = 0; pad < kPadRecords; ++pad) {
    GamePads.records[pad].source = static_cast<int16_t>(pad);
  }
  PadReset();
  GamePadCounters.step_cap = 5;
  for (uint32_t i = 0; i < kPadUpdates; ++i) {
    PadSample& sample = GamePadSamples.pads[0][0];
    sample.buttons = (i >> 3) * 0x9E3779B9u & 0x3F3F9u;
    sample.stick_x = static_cast<uint8_t>(i * 37);
    sample.stick_y = static_cast<uint8_t>(i * 11);
    GamePadCounters.steps = 1;
    GamePadCounters.consumed = 0;
    PadUpdate();
  }
  result_put(GamePads.summary.buttons);
}

constexpr uint32_t kPutsLines = 20000;
constexpr uint32_t kPutsLinesAtOnce = 512;
alignas(64) uint8_t console_area[0x30000];

// 64-character lines with a colour command and a newline, emptied every 512 lines (in a
// state that draws nothing).
void console_puts() {
  HeapInit(&MainHeap, console_area, sizeof console_area);
  DbgInit(0, kPutsLinesAtOnce * 2);
  GameSysWork.main_state = kMainStateLoopA;
  const char line[] = "frame 0123 task 0042 #3state 7 pad 0x00080000 heap 0x0013A000 k\n";
  static_assert(sizeof line - 1 == 64);
  char text[sizeof line];
  for (uint32_t i = 0; i < kPutsLines; ++i) {
    memcpy(text, line, sizeof line);
    DbgPuts(text, 0);
    if ((i + 1) % kPutsLinesAtOnce == 0) DbgDraw();
  }
  result_put(GameConsole.count);
}

}  // namespace

extern "C" void test_main(void) {
  switch (bench_mode) {
    case kTrace:
    case kTraceNaive:
      run_heap_trace(kTraceSteps, bench_mode == kTraceNaive, false);
      break;
    case kTaskWalk:
      task_walk();
      break;
    case kNodeNew:
      node_new();
      break;
    case kAtan2Table:
    case kAtan2Sdk:
    case kSineTable:
    case kSineSdk:
    case kTablesOnly:
      maths(bench_mode);
      break;
    case kPadUpdate:
      pad_updates();
      break;
    case kDbgPuts:
      console_puts();
      break;
    default:
      break;
  }
}
