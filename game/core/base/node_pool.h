// A fixed pool of 512 list nodes for small doubly linked lists without a head object: any
// node stands for its list.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kNodeCount = 512 };
constexpr uint32_t kNodeReleasedPattern = 0xAAAAAAAAu;

struct Node {
  uint32_t in_use;
  Node* prev;  // null at the first node
  Node* next;  // null at the last node
  uint32_t data;
};
static_assert(sizeof(Node) == 16);

extern Node NodePool[kNodeCount];
extern uint32_t NodeIndex;

void NodeInit(void);
Node* NodeNew(void);
Node* NodeAppend(Node* node);
Node* NodePrepend(Node* node);
Node* NodeFirst(Node* node);
Node* NodeLast(Node* node);
Node* NodeRemove(Node* node);
void NodeFreeList(Node* node);
void NodeFreeFrom(Node* node);
uint32_t NodeCount(Node* node);
void NodeExhaustedHook(void);

SDK_EXTERN_C_END
