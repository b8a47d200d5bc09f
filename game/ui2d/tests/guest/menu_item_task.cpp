/*
 * Starts a script task on the caller's copy of the menu item program and links it to the caller's
 * resource entry, so both buffers must outlive the task.
 */
#include "menu_item_task.h"

#include "core/base/task.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "ui2d/ui2d_script.h"

static_assert(kMenuItemBytes % 16 == 0);

void* MenuItemTask(uint8_t* copy, ResEntry* entry) {
  // Checked before the copy, which would otherwise run past the buffer: 1024 bytes still fit, 1025
  // give null.
  if (seq_menu_item_size > kMenuItemBytes) return nullptr;
  memcpy(copy, seq_menu_item, seq_menu_item_size);
  void* task = SeqStartPlainSub(copy, 0, kUi2dScriptTaskList, 0);
  if (task == nullptr) return nullptr;
  memset(entry, 0, sizeof *entry);
  entry->flags = 1;
  entry->data = copy;
  entry->size = seq_menu_item_size;
  const uint32_t resource = reinterpret_cast<uint32_t>(entry);
  reinterpret_cast<SeqProgramHeader*>(copy)->resource = resource;
  SeqHeaderOf(&static_cast<SeqPlainTask*>(task)->context)->w[kSeqResourceWord] = resource;
  return task;
}

void MenuItemTaskEnd(void* task) {
  if (task == nullptr || !TaskIsLive(task)) return;
  // The context lies inside the task's record, so it is freed before the task is deleted.
  SeqFree(&static_cast<SeqPlainTask*>(task)->context, 0);
  TaskDelete(task);
}
