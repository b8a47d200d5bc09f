/*
 * Keeps the table in GameEffects.listeners and calls the registered tasks' handlers directly,
 * without a task broadcast. A slot is free when its id is -1, so EftSlotsClear has to run before
 * the first registration. Lookups take the highest matching index, while sends walk upwards.
 */
#include "effects/system/eft_listeners.h"

#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "sdk/fatal.h"

namespace {

constexpr uint32_t kListenerKillCode = 0xFFFFFFFFu;
constexpr int32_t kFree = -1;

EftListenerSlot* slots() { return GameEffects.listeners; }

// The last slot whose id is `id`, or -1.
int last_with(int32_t id) {
  int found = -1;
  for (int i = 0; i < kEftListenerSlots; ++i) {
    if (slots()[i].id == id) found = i;
  }
  return found;
}

int call(const EftListenerSlot& slot, uint32_t message, int result) {
  if (slot.work == nullptr) return result;
  // The task's header lies directly before its work area, so one header back from the work pointer
  // finds the handler.
  const TaskHeader* header = static_cast<const TaskHeader*>(slot.work) - 1;
  return header->handler != nullptr ? header->handler(slot.work, message) : result;
}

}  // namespace

extern "C" {

int EftSetModelSlot(int32_t id, void* work) {
  if (last_with(id) >= 0) sdk_fatal_message("effect listener %d is registered already", static_cast<int>(id));
  // Slots fill from the top: in an empty table the first listener takes slot 13 and the next 12,
  // so a broadcast reaches the later one first.
  const int slot = last_with(kFree);
  if (slot < 0) sdk_fatal_message("no free effect listener slot for %d", static_cast<int>(id));
  slots()[slot] = {id, work};
  return 1;
}

void EftSlotRemove(int32_t id) {
  const int slot = last_with(id);
  if (slot < 0) sdk_fatal_message("effect listener %d is not registered", static_cast<int>(id));
  slots()[slot] = {kFree, nullptr};
}

void EftSlotsClear(void) {
  for (int i = 0; i < kEftListenerSlots; ++i) slots()[i] = {kFree, nullptr};
}

int EftSlotSend(int32_t id, uint32_t message) {
  int result = -1;
  for (int i = 0; i < kEftListenerSlots; ++i) {
    if (slots()[i].id == id) result = call(slots()[i], message, result);
  }
  return result;
}

int EftSlotBroadcast(uint32_t message) {
  int result = -1;
  for (int i = 0; i < kEftListenerSlots; ++i) {
    if (slots()[i].id != kFree) result = call(slots()[i], message, result);
  }
  return result;
}

int EftSlotKill(int32_t id) {
  // Written first, because the handlers run inside the send and may read it.
  GameSysWork.kill_target = static_cast<uint32_t>(id);
  GameSysWork.kill_code = kListenerKillCode;
  return EftSlotSend(id, kTaskMsgKill);
}

}  // extern "C"
