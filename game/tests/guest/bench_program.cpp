// The game heap, tasks and node pool under load, for the benchmark: bench_mode (set by the
// benchmark before the run) picks the 100,000-step heap trace with the roving start or with
// every search from the first block, a task walk over 1,000 tasks, or node allocations with
// 511 of 512 in use.
#include "core/heap.h"
#include "core/node_pool.h"
#include "core/task.h"
#include "guest_test.h"
#include "heap_trace_run.h"

enum BenchMode : unsigned { kTrace, kTraceNaive, kTaskWalk, kNodeNew };

extern "C" {
unsigned bench_mode;
}

namespace {

constexpr uint32_t kTraceSteps = 100000;
constexpr uint32_t kTasks = 1000;
constexpr uint32_t kWalks = 100;
constexpr uint32_t kNodeRounds = 20000;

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
    default:
      break;
  }
}
