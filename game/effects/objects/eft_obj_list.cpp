/*
 * Keeps circular doubly linked lists whose head is itself a link, so inserting or removing at
 * either end has no special case and an empty list is a head linked to itself.
 */
#include "effects/objects/eft_obj_list.h"

#include "core/base/heap.h"

namespace {

void link_between(EftObjLink* node, EftObjLink* prev, EftObjLink* next, void* data) {
  node->data = data;
  node->prev = prev;
  node->next = next;
  prev->next = node;
  next->prev = node;
}

}  // namespace

extern "C" {

void EftObjListInit(EftObjLink* head) {
  head->data = reinterpret_cast<void*>(1);
  head->prev = head->next = head;
}

int EftObjListEmpty(const EftObjLink* head) { return head->next == head ? 1 : 0; }

void EftObjListPushFront(EftObjLink* head, EftObjLink* node, void* data) { link_between(node, head, head->next, data); }

void EftObjListAppend(EftObjLink* head, EftObjLink* node, void* data) { link_between(node, head->prev, head, data); }

void EftObjListRemove(EftObjLink* node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
  // The removed node links to itself, so removing it again changes nothing.
  node->prev = node->next = node;
}

void EftObjListGiveBack(EftObjLink* head, ItemPool* pool) {
  while (!EftObjListEmpty(head)) {
    EftObjLink* node = head->next;
    // The data word survives removal; the node may lie inside the record being returned, so it is
    // unlinked first.
    EftObjListRemove(node);
    ItemPoolPut(pool, node->data);
  }
}

}  // extern "C"
