// The intrusive lists that effect objects keep their sub-records on (ring circles, swing
// edges, strands, bolts): a node {data, previous, next}, and a head whose data word is the
// mark 1.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct EftObjLink {
  void* data;
  EftObjLink* prev;
  EftObjLink* next;
};
static_assert(sizeof(EftObjLink) == 12);

// An empty list: the head marked and linked to itself.
void EftObjListInit(EftObjLink* head);
int EftObjListEmpty(const EftObjLink* head);
// `node` (carrying `data`) after the head or before it (at the end).
void EftObjListPushFront(EftObjLink* head, EftObjLink* node, void* data);
void EftObjListAppend(EftObjLink* head, EftObjLink* node, void* data);
void EftObjListRemove(EftObjLink* node);
// Every node taken off the list and its record (the node's data) given back to `pool`.
void EftObjListGiveBack(EftObjLink* head, struct ItemPool* pool);

SDK_EXTERN_C_END
