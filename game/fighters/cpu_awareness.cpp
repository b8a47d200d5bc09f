/*
 * Frees a fighter's awareness record, lists first because their heads lie inside it, then zeroes
 * the fighter's word so that a repeated call does nothing.
 */
#include "fighters/cpu_awareness.h"

#include "core/base/heap.h"
#include "core/base/node_pool.h"

extern "C" void CpuAwarenessDestroy(FighterObject* fighter) {
  if (fighter == nullptr || fighter->cpu_awareness == 0) return;
  auto* record = reinterpret_cast<CpuAwareness*>(fighter->cpu_awareness);
  for (Node*& list : record->lists) {
    if (list != nullptr) NodeFreeList(list);
    list = nullptr;
  }
  HeapFree(&MainHeap, record);
  fighter->cpu_awareness = 0;
}
