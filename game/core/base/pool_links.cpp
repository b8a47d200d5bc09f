/*
 * Pops and pushes items at the chain's head, so the item given back last is taken first.
 */
#include "core/base/pool_links.h"

extern "C" {

uint32_t* PoolTake(uint32_t* head) {
  uint32_t* item = reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(*head));
  if (item != nullptr) *head = *item;
  return item;
}

void PoolGive(uint32_t* head, uint32_t* item) {
  *item = *head;
  *head = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(item));
}

}  // extern "C"
