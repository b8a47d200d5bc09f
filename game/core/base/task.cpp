/*
 * Keeps 30 task lists as one circular doubly linked ring, in which a list's header is followed by
 * its tasks and then by the next list's header. Creating a task allocates a header with the work
 * area behind it and links it in; sending a message walks the ring and calls the handlers it
 * passes. TaskInit has to link the headers before the other functions run. Handlers raise the
 * shared TaskHandledCount to end a limited walk early.
 */
#include "core/base/task.h"

#include "core/base/pin.h"
#include "script/seq_records.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

GAME_PIN(TASK_RING) TaskHeader TaskRing[kTaskLists];
GAME_PIN(TASK_HANDLED) uint32_t TaskHandledCount;
TaskKillWords TaskKill;

namespace {

constexpr uint32_t kHeaderBytes = sizeof(TaskHeader);
constexpr uint64_t kWordLimit = 0xFFFFFFFFu;

TaskHeader* header_of(void* work) { return static_cast<TaskHeader*>(work) - 1; }
void* work_of(TaskHeader* header) { return header + 1; }

TaskHeader* list_header(int list) {
  if (list < 0 || list >= kTaskLists) sdk_fatal_message("task list %d outside 0-29", list);
  return &TaskRing[list];
}

// `place` must already be in the ring. Its old next link is used for both neighbours before it is
// overwritten; setting it earlier would lose the rest of the ring.
void link_after(TaskHeader* place, TaskHeader* header) {
  header->next = place->next;
  header->prev = place;
  place->next->prev = header;
  place->next = header;
  header->linked = 0;
}

void* create(TaskHeader* place, TaskHandler handler, uint32_t work_size) {
  // Summed in 64 bits because 32 would wrap: a work_size of 0xFFFFFFD0 plus 48 is 0x100000000 and
  // is refused, while 0xFFFFFFCF still passes.
  if (uint64_t{work_size} + kHeaderBytes > kWordLimit) return nullptr;
  TaskHeader* header = static_cast<TaskHeader*>(HeapAlloc(&MainHeap, work_size + kHeaderBytes));
  if (header == nullptr) return nullptr;
  header->handler = handler;
  header->pool = nullptr;
  link_after(place, header);
  return work_of(header);
}

// The header a task at the end of `list` follows: the one before the next list's header.
TaskHeader* end_of(int list) {
  // Called for its range check alone, since the modulo would turn a bad number into a valid index.
  // List 29 wraps to TaskRing[0]; an empty list yields its own header.
  list_header(list);
  return TaskRing[(list + 1) % kTaskLists].prev;
}

// Sends `message` along the ring from `start` up to `stop` (exclusive), reading each next
// link before the call; with a limit, stops once that many handlers marked it handled.
int walk(TaskHeader* start, TaskHeader* stop, bool to_first_header, uint32_t message,
         uint32_t limit) {
  int result = -1;
  for (TaskHeader* header = start; header != stop;) {
    // Read first so that a handler may delete its own task. A task linked directly behind the
    // running one during the call is not visited in this walk.
    TaskHeader* next = header->next;
    if (header->handler == nullptr) {
      // A null handler marks a list header: a one-list walk ends there, a broadcast steps over it.
      if (to_first_header) break;
    } else {
      result = header->handler(work_of(header), message);
      if (limit != 0 && TaskHandledCount >= limit) break;
    }
    header = next;
  }
  return result;
}

}  // namespace

extern "C" {

void TaskInit(void) {
  TaskHandledCount = 0;
  TaskHeader* first = &TaskRing[0];
  // link_after needs a closed ring, so the first header starts out pointing to itself.
  first->next = first->prev = first;
  first->handler = nullptr;
  first->pool = nullptr;
  first->linked = 0;
  for (int i = 0; i + 1 < kTaskLists; ++i) {
    TaskHeader* header = &TaskRing[i + 1];
    header->handler = nullptr;
    header->pool = nullptr;
    link_after(&TaskRing[i], header);
  }
}

void* TaskCreate(int list, TaskHandler handler, uint32_t work_size) {
  return create(end_of(list), handler, work_size);
}

void* TaskCreateFront(int list, TaskHandler handler, uint32_t work_size) {
  return create(list_header(list), handler, work_size);
}

ItemPool* TaskPoolCreate(uint32_t count, uint32_t work_size) {
  if (uint64_t{work_size} + kHeaderBytes > kWordLimit) return nullptr;
  return HeapPoolCreate(count, work_size + kHeaderBytes);
}

void* TaskCreatePooled(int list, TaskHandler handler, ItemPool* pool) {
  TaskHeader* place = end_of(list);
  TaskHeader* header = static_cast<TaskHeader*>(ItemPoolGet(pool));
  if (header == nullptr) return nullptr;
  header->handler = handler;
  header->pool = pool;
  link_after(place, header);
  return work_of(header);
}

// `work` must name a task that is still linked. The neighbours are joined first, then the record
// returns to its pool or the main heap.
void TaskDelete(void* work) {
  TaskHeader* header = header_of(work);
  header->prev->next = header->next;
  header->next->prev = header->prev;
  if (header->pool != nullptr) {
    ItemPoolPut(header->pool, header);
  } else {
    HeapFree(&MainHeap, header);
  }
}

void TaskDeletePooled(const ItemPool* pool) {
  for (TaskHeader* header = TaskRing[0].next; header != &TaskRing[0];) {
    TaskHeader* next = header->next;
    // List headers have a null pool too, so the handler test keeps them linked when `pool` is
    // null; such a call deletes the main-heap tasks.
    if (header->handler != nullptr && header->pool == pool) TaskDelete(work_of(header));
    header = next;
  }
}

int TaskStep(void* work) { return TaskSend(work, kTaskStep); }

int TaskSend(void* work, uint32_t message) {
  TaskHeader* header = header_of(work);
  return header->handler != nullptr ? header->handler(work, message) : -1;
}

int TaskSendList(int list, uint32_t message, uint32_t limit) {
  TaskHeader* header = list_header(list);
  TaskHandledCount = 0;
  return walk(header->next, header, true, message, limit);
}

int TaskBroadcast(uint32_t message) { return TaskBroadcastLimit(message, 0); }

int TaskBroadcastLimit(uint32_t message, uint32_t limit) {
  TaskHandledCount = 0;
  return walk(TaskRing[0].next, &TaskRing[0], false, message, limit);
}

void TaskRunAll(void) { walk(TaskRing[0].next, &TaskRing[0], false, kTaskStep, 0); }

void TaskMarkHandled(void) { ++TaskHandledCount; }

int TaskIsLive(const void* work) {
  for (TaskHeader* header = TaskRing[0].next; header != &TaskRing[0]; header = header->next) {
    // Compares addresses without reading `work`, so a pointer to a deleted task may be passed. A
    // newer task at the same address also counts as live.
    if (header->handler != nullptr && work_of(header) == work) return 1;
  }
  return 0;
}

uint32_t TaskCount(void) {
  uint32_t count = 0;
  for (TaskHeader* header = TaskRing[0].next; header != &TaskRing[0]; header = header->next) {
    if (header->handler != nullptr) ++count;
  }
  return count;
}

}  // extern "C"

namespace {

// TaskFindScript reads a script task's program header for its resource entry, and the
// entry's name.
constexpr uint32_t kResourceNameOffset = 16;
constexpr uint32_t kResourceNameBytes = 32;

const char* script_name(const TaskHeader* header) {
  const auto* context = static_cast<const SeqContext*>(header->context);
  if (context == nullptr || context->program_base == nullptr) return nullptr;
  const uint32_t entry = reinterpret_cast<const SeqProgramHeader*>(context->program_base)->resource;
  if (entry == 0) return nullptr;
  const char* name = reinterpret_cast<const char*>(entry + kResourceNameOffset);
  // A name without a terminator in its 32 bytes is rejected, which keeps the strstr in
  // TaskFindScript inside the field.
  return strnlen(name, kResourceNameBytes) < kResourceNameBytes ? name : nullptr;
}

}  // namespace

extern "C" {

// Returns the first match in ring order; `text` may be any part of the resource name.
void* TaskFindScript(const char* text) {
  for (TaskHeader* header = TaskRing[0].next; header != &TaskRing[0]; header = header->next) {
    if (header->handler == nullptr || (header->kind != 1 && header->kind != 2)) continue;
    const char* name = script_name(header);
    if (name != nullptr && strstr(name, text) != nullptr) return work_of(header);
  }
  return nullptr;
}

void TaskSetContext(void* work, void* context) { header_of(work)->context = context; }

void TaskSetKind(void* work, uint16_t kind) { header_of(work)->kind = kind; }

}  // extern "C"
