/*
 * Sets the kill context that task handlers compare against, then broadcasts one shared message;
 * the context stays set afterwards.
 */
#include "effects/system/eft_kills.h"

#include "core/base/sys_work.h"
#include "core/base/task.h"

extern "C" {

void EftKillAll(void) {
  GameSysWork.kill_code = kKillAll;
  TaskBroadcast(kTaskMsgKill);
}

void EftKillByOwner(void* owner) {
  if (owner == nullptr) return;
  GameSysWork.kill_code = kKillOwner;
  GameSysWork.msg_owner = owner;
  TaskBroadcast(kTaskMsgKill);
}

}  // extern "C"
