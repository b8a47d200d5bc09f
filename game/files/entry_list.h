// The 12-byte list node of the bank, the request queue and the resource cache: the entry it
// belongs to and its neighbours. A list's head is a node of its own (owner null) that closes
// the ring; entries are appended before it.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ListLink {
  void* owner;
  ListLink* prev;
  ListLink* next;
};
static_assert(sizeof(ListLink) == 12);

void ListInit(ListLink* head);
void ListAppend(ListLink* head, ListLink* link, void* owner);
void ListUnlink(ListLink* link);
// An empty list whose head carries the end mark 1 in its first word.
void ListInitHead(ListLink* head);
// Links `node` (for `data`) after `after`; returns the node.
ListLink* ListInsertAfter(void* data, ListLink* node, ListLink* after);

// The part of `path` that names are compared over: its last `keep` characters.
const char* NameTail(const char* path, uint32_t keep);
// Copies the last `keep` characters of `path` into `name` (keep + 1 bytes), NUL-terminated.
void NameStore(char* name, const char* path, uint32_t keep);

SDK_EXTERN_C_END
