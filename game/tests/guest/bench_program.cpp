// The game heap, tasks and node pool under load, for the benchmark: bench_mode (set by the
// benchmark before the run) picks the 100,000-step heap trace with the roving start or with
// every search from the first block, a task walk over 1,000 tasks, or node allocations with
// 511 of 512 in use; the table angle functions against the SDK's atan2f and sinf.
#include "core/heap.h"
#include "core/math_tables.h"
#include "core/node_pool.h"
#include "core/task.h"
#include "guest_test.h"
#include "heap_trace_run.h"
#include "sdk/math.h"

enum BenchMode : unsigned {
  kTrace,
  kTraceNaive,
  kTaskWalk,
  kNodeNew,
  kAtan2Table,
  kAtan2Sdk,
  kSineTable,
  kSineSdk,
  kTablesOnly
};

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
    default:
      break;
  }
}
