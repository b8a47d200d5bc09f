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

// The lists of the stage collision, effects and scripts mark their head by owner 1 instead of
// null (a walk stops at the node whose owner is 1); appending is ListAppend(head, link, owner).
enum : uintptr_t { kListHeadMark = 1 };
void ListInitHead(ListLink* head);
// link = {owner, after, after's next}, placed after `after`; returns link.
ListLink* ListInsertAfter(void* owner, ListLink* link, ListLink* after);
// Takes the link out of its ring and leaves its own words as they were.
void ListUnlinkKeep(ListLink* link);
// The cursor's value, the cursor then advanced by n bytes.
void* BumpAlloc(uint8_t** cursor, uint32_t n);

// The part of `path` that names are compared over: its last `keep` characters.
const char* NameTail(const char* path, uint32_t keep);
// Copies the last `keep` characters of `path` into `name` (keep + 1 bytes), NUL-terminated.
void NameStore(char* name, const char* path, uint32_t keep);

SDK_EXTERN_C_END
