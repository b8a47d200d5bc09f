// The manager task that steps the instances and forwards stop and kill messages to them, the
// instance's own task handler, and the ways instances end.
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "script/seq_vm.h"
#include "ui2d/ui2d_script.h"

namespace {

// Messages with one of these bits, unless they are a step or a stop, are not passed on to
// instances; a kill, 0x1000, has none of them.
constexpr uint32_t kEventMessages = 0x1F8;
// The handler gets the address of state, 12 bytes into the instance; of_view steps back by that.
constexpr uint32_t kViewOffset = __builtin_offsetof(Ui2dScriptInstance, state);
// Nonzero, so visit keeps the instance, and different from 1, so broadcast can count it.
constexpr int32_t kAnswered = -1;
constexpr uint32_t kHandlerRecord = 2;
// Words 17 and 18 of record 2 hold the script's kill handler: its code address and the kill code
// it answers to.
constexpr uint32_t kHandlerPc = 17;
constexpr uint32_t kHandlerCode = 18;

Ui2dScriptInstance* of_view(void* view) {
  return reinterpret_cast<Ui2dScriptInstance*>(static_cast<uint8_t*>(view) - kViewOffset);
}

void release(Ui2dScriptInstance* instance) {
  ListUnlink(&instance->link);
  ItemPoolPut(GameUi2dScripts.pool, instance);
}

// The slot still holds the program the instance was made over: its code may run.
bool program_there(const Ui2dScriptInstance* instance) {
  const SeqContext* slot = Ui2dScriptSlotContext(instance->slot);
  return slot != nullptr && slot->program_base == instance->context.program_base;
}

// One instance messaged with the current instance switched to it; 0 frees it.
int visit(Ui2dScriptInstance* instance, uint32_t message) {
  // Left switched on return; the manager task puts the old one back after its pass.
  Ui2dScriptCurrentInstance = instance;
  const int result = Ui2dScriptTask(&instance->state, message);
  if (result == 0) release(instance);
  return result;
}

// The next instance is taken before the current one runs: one appended behind the last of a
// list is met in the next pass, one appended to a later list in this one.
void run_all() {
  for (ListLink& head : GameUi2dScripts.lists) {
    for (ListLink* link = head.next; link != &head;) {
      ListLink* next = link->next;
      visit(static_cast<Ui2dScriptInstance*>(link->owner), kTaskStep);
      link = next;
    }
  }
}

void broadcast(uint32_t message) {
  // 0 means no limit. Answers are counted over all four lists: with 2, nothing is visited after
  // the second answer.
  const uint32_t limit = message == kUi2dKillMessage ? TaskKill.limit : 0;
  uint32_t answered = 0;
  for (ListLink& head : GameUi2dScripts.lists) {
    for (ListLink* link = head.next; link != &head;) {
      ListLink* next = link->next;
      if (limit != 0 && answered >= limit) return;
      if (visit(static_cast<Ui2dScriptInstance*>(link->owner), message) == kAnswered) ++answered;
      link = next;
    }
  }
}

int step(Ui2dScriptInstance* instance) {
  if (instance->state == kTaskDeleteNow) return 0;
  if (!program_there(instance)) {
    instance->state = kTaskDeleteNow;  // its code is gone: freed without running
    return 0;
  }
  if (instance->state == kTaskEnding) {
    instance->state = kTaskDeleteNow;
    SeqRunEnd(&instance->context, instance->argument);
    return 0;
  }
  instance->state = kTaskRunning;
  // A finished program still gets its layout stepped and returns 1; its end event runs at the next
  // step.
  if (SeqRunFrame(&instance->context, instance->argument) == 0) instance->state = kTaskEnding;
  SeqStepLayout(&instance->context, 0);
  return 1;
}

int kill(Ui2dScriptInstance* instance) {
  const uint32_t code = GameSysWork.kill_code;
  // Kill-all only marks the instance, to end at its next step, and does not count as an answer.
  // One with the keep flag goes on to the handler test below, as for any other code.
  if (code == kUi2dKillAll && (instance->flags & kUi2dKeepOnKillAll) == 0) {
    instance->state = kTaskEnding;
    return 1;
  }
  uint32_t* handler = instance->records[kHandlerRecord].r;
  if (!Ui2dScriptMatch(instance, GameSysWork.kill_target) || code != handler[kHandlerCode]) return 1;
  if (handler[kHandlerPc] == 0) return 1;
  // The handler runs when thread 1 is next stepped, not inside this message; the wait is cleared
  // so that it is not held back.
  instance->records[1].r[kSeqPc] = handler[kHandlerPc];
  instance->records[1].r[kSeqWait] = 0;
  handler[kHandlerCode] = 0;  // fires once
  TaskMarkHandled();
  return kAnswered;
}

}  // namespace

extern "C" {

int Ui2dScriptManagerTask(void* work, uint32_t message) {
  auto* state = static_cast<uint32_t*>(work);
  Ui2dScriptInstance* const saved = Ui2dScriptCurrentInstance;
  if (message == kTaskStep) {
    if (*state != kTaskRunning) {
      *state = kTaskRunning;  // no instance runs in this frame
    } else {
      run_all();
    }
  } else if ((message & kTaskStop) != 0) {
    *state = kTaskEnding;
    // A stop only marks each instance as ending; the end event waits for a later step or
    // Ui2dScriptFree.
    broadcast(message);
  } else if ((message & kEventMessages) == 0) {
    broadcast(message);
  }
  Ui2dScriptCurrentInstance = saved;
  return 0;
}

int Ui2dScriptTask(void* view, uint32_t message) {
  Ui2dScriptInstance* instance = of_view(view);
  if (message == kTaskStep) {
    SeqBindings* const saved = SeqCurBindings;
    // Swapped for the step and then put back, so a nested step leaves the outer script its own
    // bindings.
    SeqCurBindings = &instance->binding;
    const int result = step(instance);
    SeqCurBindings = saved;
    return result;
  }
  if ((message & kTaskStop) != 0) {
    instance->state = kTaskEnding;
    return 1;
  }
  if (message == kUi2dKillMessage) {
    Ui2dScriptCurrentInstance = instance;
    return kill(instance);
  }
  return 1;
}

int Ui2dScriptMatch(const Ui2dScriptInstance* instance, uint32_t target) {
  if (instance == nullptr) return 0;
  // Slots 0 and 32 count as one: an instance of slot 0 answers to target 0 or 32, one of slot 5
  // only to 5.
  if (instance->slot == 0 || instance->slot == kUi2dScriptSlots) {
    return target == 0 || target == kUi2dScriptSlots;
  }
  return target == static_cast<uint32_t>(instance->slot);
}

void Ui2dScriptFree(uint32_t flags, Ui2dScriptInstance* instance) {
  if ((flags & 2) != 0) {
    Ui2dScriptInstance* const saved = Ui2dScriptCurrentInstance;
    Ui2dScriptCurrentInstance = instance;
    // The ending state turns this step into the end event, unless the slot's program is gone or
    // changed, when no code runs. The step itself does not free, so the item goes back below.
    instance->state = kTaskEnding;
    Ui2dScriptTask(&instance->state, kTaskStep);
    Ui2dScriptCurrentInstance = saved;
  }
  if ((flags & 1) != 0) ListUnlink(&instance->link);
  ItemPoolPut(GameUi2dScripts.pool, instance);
}

void Ui2dScriptStopList(int32_t list) {
  for (int32_t i = 0; i < kUi2dScriptLists; ++i) {
    if (list >= 0 && i != list) continue;
    ListLink& head = GameUi2dScripts.lists[i];
    for (ListLink* link = head.next; link != &head;) {
      ListLink* next = link->next;
      Ui2dScriptFree(3, static_cast<Ui2dScriptInstance*>(link->owner));
      link = next;
    }
  }
}

void Ui2dScriptKillAll(uint32_t parameter) {
  // Instances read the code from GameSysWork, so it is set before the message goes out.
  GameSysWork.kill_code = kUi2dKillAll;
  TaskKill.parameter = parameter;
  TaskBroadcast(kUi2dKillMessage);
}

void Ui2dScriptKillList(int32_t list, uint32_t target, uint32_t code, int32_t limit) {
  // This is a task list, not one of the four instance lists; instances hear the kill through their
  // manager in list 18.
  if (list < 0 || list >= kTaskLists) return;
  GameSysWork.kill_target = target;
  GameSysWork.kill_code = code;
  TaskKill.limit = limit < 1 ? 0 : static_cast<uint32_t>(limit);
  // The limit goes out twice: here for the tasks and in TaskKill for the manager's own broadcast.
  TaskSendList(list, kUi2dKillMessage, TaskKill.limit);
}

}  // extern "C"
