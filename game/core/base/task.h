// Tasks: handlers with work areas in 30 ordered lists that form one ring of headers. A task
// is named by its work pointer; its header lies 48 bytes below.
#pragma once

#include <stdint.h>

#include "core/base/heap.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kTaskLists = 30 };

// Handlers' own first work word, by convention.
enum TaskStateWord : uint32_t {
  kTaskStarting = 0,
  kTaskRunning = 1,
  kTaskAskedToEnd = 239,
  kTaskEnding = 240,
  kTaskDeleteNow = 241
};

enum TaskMessage : uint32_t {
  kTaskStep = 0,
  kTaskStop = 1,
  kTaskBattlePhase = 2,
  // A frame that runs no game step (a wait drawn over the last picture): both, in this order.
  kTaskWaitFrame = 0x10,
  kTaskWaitDraw = 0x40,
  kTaskDrawPass4 = 0x80,
  kTaskEffectDraw = 0x400000
};

typedef int (*TaskHandler)(void* work, uint32_t message);

struct TaskHeader {
  TaskHeader* next;
  TaskHeader* prev;
  TaskHandler handler;  // null only in the 30 list headers
  ItemPool* pool;       // the pool the record came from; null: the main heap
  uint32_t unused_16[4];
  uint8_t linked;  // cleared when the header is linked
  uint8_t spare;
  uint16_t kind;  // 1 plain script task, 2 script task
  uint32_t unused_36[2];
  void* context;  // the script context of script tasks
};
static_assert(sizeof(TaskHeader) == 48);

// {code, value} that senders fill before a message whose handlers need a parameter.
struct TaskMsgBlock {
  uint32_t code;
  uint32_t value;
};

// The kill message's words beside the system work block's kill code and target: the most
// handlers one kill may fire (0: no limit) and the parameter of a kill-all.
struct TaskKillWords {
  uint32_t limit;
  uint32_t parameter;
};

extern TaskHeader TaskRing[kTaskLists];
extern TaskKillWords TaskKill;
extern uint32_t TaskHandledCount;

void TaskInit(void);
void* TaskCreate(int list, TaskHandler handler, uint32_t work_size);
void* TaskCreateFront(int list, TaskHandler handler, uint32_t work_size);
ItemPool* TaskPoolCreate(uint32_t count, uint32_t work_size);
void* TaskCreatePooled(int list, TaskHandler handler, ItemPool* pool);
void TaskDelete(void* work);
// Deletes every task of the ring whose record came from `pool` (before the pool is freed).
void TaskDeletePooled(const ItemPool* pool);
int TaskStep(void* work);
int TaskSend(void* work, uint32_t message);
int TaskSendList(int list, uint32_t message, uint32_t limit);
int TaskBroadcast(uint32_t message);
int TaskBroadcastLimit(uint32_t message, uint32_t limit);
void TaskRunAll(void);
void TaskMarkHandled(void);
uint32_t TaskCount(void);
// 1 while `work` names a task linked in the ring.
int TaskIsLive(const void* work);
void* TaskFindScript(const char* text);
void TaskSetContext(void* work, void* context);
void TaskSetKind(void* work, uint16_t kind);

SDK_EXTERN_C_END
