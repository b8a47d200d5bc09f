/*
 * Creates the tasks that run script programs and handles the messages sent to them. The start
 * functions fill a ProgramSource and share start(), which makes the task, finds the program and
 * sets up the context embedded in the task. After that the handlers run one frame for each step
 * message and turn other messages into events or a stop. Script tasks also carry bindings, which
 * their handler makes current while it works; plain tasks have none. An ending program runs its
 * end code, then its context is freed, then the task is deleted.
 */
#include "script/seq_task.h"

#include "core/base/task.h"
#include "files/res_cache.h"
#include "script/seq_vm.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

namespace {

constexpr uint16_t kPlainKind = 1;
constexpr uint16_t kScriptKind = 2;
// Messages with one of bits 3 to 8 set go to SeqRunEvent, all others to SeqRunMessage.
constexpr uint32_t kEventMessages = 0x1F8;
constexpr uint32_t kStopMessage = 0x1;

// Where a program comes from: a resource by name, or an offset inside a loaded file.
struct ProgramSource {
  // A name decides the source: base is then taken from the resource's data. With a null name, base
  // is used as given and the context gets no resource entry.
  const char* name;
  uint8_t* base;
  uint32_t offset;
};

void* create(int list, bool front, bool plain) {
  const TaskHandler handler = plain ? SeqPlainTaskHandler : SeqTaskHandler;
  const uint32_t size = plain ? sizeof(SeqPlainTask) : sizeof(SeqTask);
  return front ? TaskCreateFront(list, handler, size) : TaskCreate(list, handler, size);
}

void not_started(const ProgramSource& source) {
  if (source.name != nullptr) {
    sdk_game_line("script %s did not start", source.name);
  } else {
    sdk_game_line("script at 0x%08X +%u did not start", reinterpret_cast<uint32_t>(source.base),
                  source.offset);
  }
}

// A missing resource or a context the heap cannot hold deletes the new task.
void* start(const ProgramSource& source, int list, uint32_t argument, bool front, bool plain) {
  void* work = create(list, front, plain);
  if (work == nullptr) return nullptr;
  // Both kinds of task are written through SeqPlainTask here, so SeqTask must keep state, argument
  // and context at the same offsets.
  auto* task = static_cast<SeqPlainTask*>(work);
  task->state = 0;
  task->argument = argument;
  uint8_t* base = source.base;
  ResEntry* entry = nullptr;
  if (source.name != nullptr) {
    entry = find_resource(source.name, kResScript);
    if (entry == nullptr) {
      // The context has not been set up yet, so only the task itself is given back.
      TaskDelete(work);
      not_started(source);
      return nullptr;
    }
    base = static_cast<uint8_t*>(entry->data);
  }
  if (plain) {
    TaskSetKind(work, kPlainKind);
    TaskSetContext(work, &task->context);
    SeqInit(&task->context, base, entry, source.offset, work);
  } else {
    SeqTaskInit(static_cast<SeqTask*>(work), base, entry, source.offset);
  }
  // SeqInit's result is not returned; null records are the sign that it failed. The context lies
  // inside the task's memory, so it must be freed before the task is deleted.
  if (task->context.records == nullptr) {
    SeqFree(&task->context, argument);
    TaskDelete(work);
    not_started(source);
    return nullptr;
  }
  return work;
}

void* start_script(const ProgramSource& source, int list, uint32_t argument, bool front) {
  void* work = start(source, list, argument, front, false);
  // SeqTaskInit has already zeroed the bindings by now, so tasks from the SeqTaskNew calls, which
  // skip this step, start without bindings too.
  if (work != nullptr) SeqClearBindings(static_cast<SeqTask*>(work));
  return work;
}

// A message other than the step: events (unless the program ignores them), then the stop.
// 1 when the stop ended the program or ran its stop event in a script task.
int forward_message(SeqContext* context, uint32_t* state, uint32_t argument, uint32_t message,
                    bool script_task) {
  if ((SeqHeaderOf(context)->w[kSeqScriptFlags] & kSeqIgnoreEvents) == 0) {
    if ((message & kEventMessages) != 0) {
      SeqRunEvent(context, argument, message);
    } else {
      SeqRunMessage(context, argument, message);
    }
  }
  // Tested apart from the events, so a program that ignores events can still be stopped, and a
  // message of 0x9 runs its event first and the stop after it.
  if ((message & kStopMessage) == 0) return 0;
  // The flags are read again because the event's code may have changed them. Without this flag the
  // stop only marks the task as ending; the clean-up waits for the next step message.
  if ((SeqHeaderOf(context)->w[kSeqScriptFlags] & kSeqStopRunsEvent) != 0) {
    SeqRunStop(context, argument);
    return script_task ? 1 : 0;
  }
  *state = kTaskEnding;
  return 1;
}

// The end code runs on the context, so it must come before the free. The caller deletes the task
// afterwards.
void end_program(SeqContext* context, uint32_t argument) {
  SeqRunEnd(context, argument);
  SeqFree(context, argument);
}

}  // namespace

extern "C" {

void* SeqTaskNew(const char* name, int list, uint32_t argument) {
  return start({name, nullptr, 0}, list, argument, false, false);
}
void* SeqTaskNewFront(const char* name, int list, uint32_t argument) {
  return start({name, nullptr, 0}, list, argument, true, false);
}
void* SeqTaskNewSub(uint8_t* base, uint32_t offset, int list, uint32_t argument) {
  return start({nullptr, base, offset}, list, argument, false, false);
}
void* SeqTaskNewSubFront(uint8_t* base, uint32_t offset, int list, uint32_t argument) {
  return start({nullptr, base, offset}, list, argument, true, false);
}

void* SeqStart(const char* name, int list, uint32_t argument) {
  return start_script({name, nullptr, 0}, list, argument, false);
}
void* SeqStartFront(const char* name, int list, uint32_t argument) {
  return start_script({name, nullptr, 0}, list, argument, true);
}
void* SeqStartSub(uint8_t* base, uint32_t offset, int list, uint32_t argument) {
  return start_script({nullptr, base, offset}, list, argument, false);
}
void* SeqStartSubFront(uint8_t* base, uint32_t offset, int list, uint32_t argument) {
  return start_script({nullptr, base, offset}, list, argument, true);
}

void* SeqStartPlain(const char* name, int list, uint32_t argument) {
  return start({name, nullptr, 0}, list, argument, false, true);
}
void* SeqStartPlainFront(const char* name, int list, uint32_t argument) {
  return start({name, nullptr, 0}, list, argument, true, true);
}
void* SeqStartPlainSub(uint8_t* base, uint32_t offset, int list, uint32_t argument) {
  return start({nullptr, base, offset}, list, argument, false, true);
}
void* SeqStartPlainSubFront(uint8_t* base, uint32_t offset, int list, uint32_t argument) {
  return start({nullptr, base, offset}, list, argument, true, true);
}

// Returns nothing, so a caller must look at context.records to learn whether the set-up worked, as
// start() does.
void SeqTaskInit(SeqTask* work, uint8_t* base, void* resource, uint32_t offset) {
  work->state = 0;
  work->argument = 0;
  TaskSetKind(work, kScriptKind);
  TaskSetContext(work, &work->context);
  SeqInit(&work->context, base, resource, offset, work);
  SeqClearBindings(work);
}

void SeqClearBindings(SeqTask* work) { memset(&work->bindings, 0, sizeof work->bindings); }

// Leaves SeqCurBindings as it finds it. A program that finishes in this step is only marked; its
// end code, the free and the delete follow at the next step message, unlike in SeqTaskHandler.
int SeqPlainTaskHandler(void* work, uint32_t message) {
  auto* task = static_cast<SeqPlainTask*>(work);
  if (message != kTaskStep) {
    return forward_message(&task->context, &task->state, task->argument, message, false);
  }
  if (task->state == kTaskEnding) {
    end_program(&task->context, task->argument);
    TaskDelete(work);
    return 0;
  }
  if (SeqRunFrame(&task->context, task->argument) == 0) task->state = kTaskEnding;
  return 0;
}

int SeqTaskHandler(void* work, uint32_t message) {
  auto* task = static_cast<SeqTask*>(work);
  // Kept so that when this handler runs inside another task's, the outer task gets its own
  // bindings back.
  SeqBindings* const saved = SeqCurBindings;
  SeqCurBindings = &task->bindings;
  int result = 0;
  if (message != kTaskStep) {
    result = forward_message(&task->context, &task->state, task->argument, message, true);
  } else {
    // A task already marked as ending, for example by a stop message, runs no further frame.
    if (task->state != kTaskEnding && SeqRunFrame(&task->context, task->argument) == 0) {
      task->state = kTaskEnding;
    }
    // Not an else branch: a program whose last frame was just run is cleaned up in the same step.
    if (task->state == kTaskEnding) {
      end_program(&task->context, task->argument);
      // Freed after the end code, which may still reach the layout through SeqCurBindings, and
      // before TaskDelete, since the bindings lie inside the task.
      SeqFreeBindings(&task->bindings);
      TaskDelete(work);
    } else {
      SeqStepLayout(&task->context, 0);
    }
  }
  // Needed on the delete path too, where the pointer would otherwise still lead into the deleted
  // task.
  SeqCurBindings = saved;
  return result;
}

}  // extern "C"
