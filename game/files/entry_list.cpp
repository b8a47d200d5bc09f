/*
 * Keeps circular doubly linked lists whose head is a node in the ring, so linking and unlinking
 * need no empty-list case, and provides small helpers for bump allocation and name tails.
 */
#include "files/entry_list.h"

#include "sdk/string.h"

extern "C" {

void ListInit(ListLink* head) {
  head->owner = nullptr;
  head->prev = head;
  head->next = head;
}

void ListAppend(ListLink* head, ListLink* link, void* owner) {
  link->owner = owner;
  link->prev = head->prev;
  link->next = head;
  head->prev->next = link;
  head->prev = link;
}

// The link ends as a ring of its own, so unlinking it twice does no harm; a walk must fetch the
// next link beforehand.
void ListUnlink(ListLink* link) {
  link->prev->next = link->next;
  link->next->prev = link->prev;
  link->prev = link;
  link->next = link;
}

void ListInitHead(ListLink* head) {
  head->owner = reinterpret_cast<void*>(kListHeadMark);
  head->prev = head;
  head->next = head;
}

ListLink* ListInsertAfter(void* owner, ListLink* link, ListLink* after) {
  link->owner = owner;
  link->prev = after;
  link->next = after->next;
  after->next->prev = link;
  after->next = link;
  return link;
}

void ListUnlinkKeep(ListLink* link) {
  link->prev->next = link->next;
  link->next->prev = link->prev;
}

void* BumpAlloc(uint8_t** cursor, uint32_t n) {
  void* at = *cursor;
  *cursor += n;
  return at;
}

// With keep 4, "abc/file" (8 characters) gives "file"; a shorter path is returned whole.
const char* NameTail(const char* path, uint32_t keep) {
  const size_t length = strlen(path);
  return length > keep ? path + (length - keep) : path;
}

void NameStore(char* name, const char* path, uint32_t keep) {
  const char* tail = NameTail(path, keep);
  const size_t length = strlen(tail);
  memcpy(name, tail, length + 1);
}

}  // extern "C"
