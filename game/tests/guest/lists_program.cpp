// Tasks, the node pool and pause control as a guest program: handlers log what reached
// them, the lists and the pause block report their state after each step.
#include "core/base/heap.h"
#include "core/base/node_pool.h"
#include "core/base/task.h"
#include "core/spine/pause.h"
#include "script/seq_records.h"
#include "guest_test.h"
#include "sdk/string.h"

namespace {

alignas(64) uint8_t area[64 * 1024];

// A logging task's work: its id and what it does on its next step.
enum Behaviour : uint32_t { kJustLog, kDeleteSelf, kCreateInList2, kCreateBehind, kClaim };
struct LogWork {
  uint32_t id;
  uint32_t behaviour;
};

int log_handler(void* work, uint32_t message);

LogWork* make(int list, uint32_t id, uint32_t behaviour, bool front = false) {
  auto* work = static_cast<LogWork*>(front ? TaskCreateFront(list, log_handler, sizeof(LogWork))
                                           : TaskCreate(list, log_handler, sizeof(LogWork)));
  work->id = id;
  work->behaviour = behaviour;
  return work;
}

int log_handler(void* work, uint32_t message) {
  auto* task = static_cast<LogWork*>(work);
  result_put(task->id);
  result_put(message);
  const uint32_t behaviour = task->behaviour;
  task->behaviour = kJustLog;
  switch (behaviour) {
    case kDeleteSelf:
      TaskDelete(work);
      break;
    case kCreateInList2:
      make(2, task->id + 100, kJustLog);
      break;
    case kCreateBehind:
      make(1, task->id + 100, kJustLog);
      break;
    case kClaim:
      task->behaviour = kClaim;
      TaskMarkHandled();
      break;
    default:
      break;
  }
  return static_cast<int>(task->id);
}

void mark() { result_put(0xEEEE0000u); }

void tasks() {
  HeapInit(&MainHeap, area, sizeof area);
  TaskInit();
  const uint32_t empty_blocks = HeapUsedBlocks(&MainHeap);
  make(0, 1, kCreateInList2);  // creates 101 at the end of list 2, still ahead of the walk
  make(0, 2, kDeleteSelf);
  make(1, 3, kCreateBehind);  // creates 103 right behind itself: not called in this walk
  LogWork* last = make(29, 4, kJustLog);
  make(0, 5, kJustLog, true);  // front of list 0
  result_put(TaskRing[0].prev == reinterpret_cast<TaskHeader*>(last) - 1);
  result_put(TaskCount());
  mark();
  TaskRunAll();  // 5 1 2 3 101 4
  mark();
  TaskRunAll();  // 5 1 3 103 101 4
  mark();
  result_put(TaskCount());

  // List sends: limit 1 stops after the first claim, limit 0 reaches the whole list.
  make(5, 6, kJustLog);
  make(5, 7, kClaim);
  make(5, 8, kClaim);
  result_put(static_cast<uint32_t>(TaskSendList(5, 0x10, 1)));
  mark();
  result_put(static_cast<uint32_t>(TaskSendList(5, 0x20, 0)));
  mark();
  result_put(static_cast<uint32_t>(TaskSendList(6, 0x20, 0)));          // empty list
  result_put(static_cast<uint32_t>(TaskSend(&TaskRing[3] + 1, 0x40)));  // a header
  result_put(static_cast<uint32_t>(TaskBroadcastLimit(0x200, 2)));
  mark();

  // Pooled tasks come back to their pool; an empty pool or heap links nothing.
  ItemPool* pool = TaskPoolCreate(2, sizeof(LogWork));
  const uint32_t blocks = HeapUsedBlocks(&MainHeap);
  const uint32_t count = TaskCount();
  void* first = TaskCreatePooled(9, log_handler, pool);
  void* second = TaskCreatePooled(9, log_handler, pool);
  result_put(first != nullptr && second != nullptr);
  result_put(TaskCreatePooled(9, log_handler, pool) == nullptr);
  result_put(TaskCount() - count);
  result_put(HeapUsedBlocks(&MainHeap) - blocks);
  TaskDelete(first);
  result_put(TaskCreatePooled(9, log_handler, pool) == first);
  result_put(TaskCreate(9, log_handler, 0xFFFFFFF0u) == nullptr);
  result_put(TaskCreate(9, log_handler, sizeof area) == nullptr);
  result_put(TaskCount() - count);
  result_put(HeapUsedBlocks(&MainHeap) - blocks);

  // A pool's tasks leave the ring together, their records back in the pool; another pool's
  // task stays.
  ItemPool* other = TaskPoolCreate(1, sizeof(LogWork));
  void* kept = TaskCreatePooled(9, log_handler, other);
  const uint32_t before = TaskCount();
  TaskDeletePooled(pool);
  result_put(before - TaskCount());
  result_put(static_cast<uint32_t>(TaskIsLive(kept) + 2 * TaskIsLive(second)));
  result_put(TaskCreatePooled(9, log_handler, pool) != nullptr && TaskCreatePooled(9, log_handler, pool) != nullptr);
  TaskDeletePooled(pool);
  TaskDeletePooled(other);
  result_put(TaskCount() - count);

  // Script tasks are found by a part of their resource's name; other kinds are not.
  static uint8_t entry[48];
  static SeqProgramHeader program;
  static SeqContext context;
  memcpy(entry + 16, "cmn/boot", 9);
  program.resource = reinterpret_cast<uintptr_t>(entry);
  context.program_base = reinterpret_cast<uint8_t*>(&program);
  LogWork* plain = make(3, 9, kJustLog);
  TaskSetContext(plain, &context);
  TaskSetKind(plain, 0);
  LogWork* script = make(4, 10, kJustLog);
  TaskSetContext(script, &context);
  TaskSetKind(script, 2);
  result_put(TaskFindScript("boot") == script);
  result_put(TaskFindScript("cmn/b") == script);
  result_put(TaskFindScript("fade") == nullptr);
  (void)empty_blocks;
}

uint32_t index_of(const Node* node) {
  return node != nullptr ? static_cast<uint32_t>(node - NodePool) : 0xFFFFFFFFu;
}

void nodes() {
  NodeInit();
  result_put(NodePool[7].prev == reinterpret_cast<Node*>(kNodeReleasedPattern) &&
             NodePool[7].data == kNodeReleasedPattern && NodePool[7].in_use == 0);
  Node* a = NodeNew();
  Node* b = NodeAppend(a);
  Node* c = NodePrepend(b);
  result_put(index_of(a));
  result_put(index_of(b));
  result_put(index_of(c));
  result_put(index_of(NodeFirst(b)));
  result_put(index_of(NodeLast(c)));
  result_put(NodeCount(a));
  result_put(index_of(NodeRemove(a)));  // its prev
  result_put(NodeCount(b));
  result_put(index_of(NodeRemove(c)));  // the first: its next
  result_put(index_of(NodeRemove(b)));  // the only node
  result_put(NodeIndex);
  mark();

  // With 511 in use the last free one is found wherever the index stands.
  NodeInit();
  for (int i = 0; i < kNodeCount; ++i) NodeNew();
  result_put(index_of(NodeNew()));
  NodeRemove(&NodePool[300]);
  NodeIndex = 100;
  result_put(index_of(NodeNew()));
  result_put(index_of(NodeNew()));
  result_put(index_of(NodeAppend(&NodePool[5])));
  result_put(NodePool[5].next == nullptr);
  mark();

  // A list released whole; a new node then counts 1.
  NodeInit();
  Node* head = NodeNew();
  NodeAppend(NodeAppend(head));
  Node* middle = head->next;
  Node* tail = middle->next;
  NodeFreeList(middle);
  result_put(head->in_use + middle->in_use + tail->in_use);
  result_put(tail->next == reinterpret_cast<Node*>(kNodeReleasedPattern));
  result_put(NodeCount(NodeNew()));
  result_put(NodeCount(nullptr));
  result_put(index_of(NodeFirst(nullptr)));
}

uint32_t pad[8];
constexpr uint32_t kPressed = 5;
constexpr uint32_t kStart = 0x8;
constexpr uint32_t kHold = 0x40000000;

// Updates with the given presses (0: none); each logs the result and the toggle state.
void updates(const uint32_t* presses, int n) {
  for (int i = 0; i < n; ++i) {
    pad[kPressed] = presses[i];
    result_put(static_cast<uint32_t>(PauseUpdate(pad, 0, 0)));
    result_put(static_cast<uint32_t>(static_cast<int32_t>(GamePause.toggle)));
  }
  mark();
}

int pause_callback(void* argument, const void* pad_record, int zero, uint32_t a, uint32_t b) {
  result_put(argument == area + 1024);
  result_put(pad_record == pad);
  result_put(static_cast<uint32_t>(zero));
  result_put(a);
  result_put(b);
  return 77;
}

void pause() {
  HeapInit(&MainHeap, area, sizeof area);
  PauseReset(2);
  const uint32_t toggle[] = {0, kStart, 0, kStart, 0, 0, 0, 0, 0, kHold, kHold};
  updates(toggle, 11);

  PauseReset(2);
  PauseSetLock(1);
  const uint32_t locked[] = {kStart, kStart, 0};
  updates(locked, 3);

  PauseReset(2);
  PauseForce(3);
  const uint32_t forced[] = {0, 0, 0, kStart};
  updates(forced, 4);
  PauseForce(0);
  result_put(static_cast<uint32_t>(GamePause.value));
  mark();

  PauseReset(-1);
  const uint32_t disabled[] = {kStart, kStart};
  updates(disabled, 2);

  PauseReset(2);
  GamePause.value = 5;
  GamePause.callback = reinterpret_cast<uintptr_t>(pause_callback);
  GamePause.argument = reinterpret_cast<uintptr_t>(area + 1024);
  pad[kPressed] = kStart;
  result_put(static_cast<uint32_t>(PauseUpdate(pad, 11, 12)));
  result_put(static_cast<uint32_t>(GamePause.value));
  mark();

  // The argument block is the pause block's: reset and clear give it back.
  for (int clear = 0; clear < 2; ++clear) {
    GamePause.argument = reinterpret_cast<uintptr_t>(HeapAlloc(&MainHeap, 64));
    result_put(HeapUsedBlocks(&MainHeap));
    if (clear != 0) {
      PauseClear();
    } else {
      PauseReset(2);
    }
    result_put(HeapUsedBlocks(&MainHeap));
    result_put(GamePause.argument);
  }
}

}  // namespace

extern "C" void test_main(void) {
  tasks();
  mark();
  nodes();
  mark();
  pause();
}
