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

void ListUnlink(ListLink* link) {
  link->prev->next = link->next;
  link->next->prev = link->prev;
  link->prev = link;
  link->next = link;
}

void ListInitHead(ListLink* head) {
  head->owner = reinterpret_cast<void*>(1);
  head->prev = head;
  head->next = head;
}

ListLink* ListInsertAfter(void* data, ListLink* node, ListLink* after) {
  node->owner = data;
  node->prev = after;
  node->next = after->next;
  after->next->prev = node;
  after->next = node;
  return node;
}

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
