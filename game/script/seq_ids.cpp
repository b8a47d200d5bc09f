// The script-id list (programs wait for one another's ids), the id counter and the shared
// system variables.
#include "core/base/heap.h"
#include "core/base/pin.h"
#include "script/seq_vm.h"

struct SeqIdNode {
  uint32_t id;
  SeqIdNode* next;
  SeqIdNode* prev;
  uint32_t spare;
};
static_assert(sizeof(SeqIdNode) == 16);

GAME_PIN(SEQ_ID_WORDS) SeqIdWords SeqIds;
GAME_PIN(SEQ_SYS_VARS) int32_t SeqSysVars[kSeqSysVarCount];

namespace {

constexpr uint32_t kIdMask = 0xFF;
constexpr uint32_t kIdTries = 256;

SeqIdNode* find(uint32_t id) {
  for (SeqIdNode* node = SeqIds.head; node != nullptr; node = node->next) {
    if (node->id == id) return node;
  }
  return nullptr;
}

SeqIdNode* new_node(uint32_t id) {
  auto* node = static_cast<SeqIdNode*>(HeapAlloc(&MainHeap, sizeof(SeqIdNode)));
  if (node == nullptr) return nullptr;
  node->id = id;
  node->next = node->prev = nullptr;
  node->spare = 0;
  ++SeqIds.count;
  return node;
}

}  // namespace

extern "C" {

// Start-up only: the nodes of an earlier list are not freed (the heap they came from was
// made anew).
void SeqIdListInit(void) {
  SeqIds.counter = 0;
  SeqIds.count = 0;
  SeqIds.head = nullptr;
}

int SeqIdFind(uint32_t id) { return find(id) != nullptr ? 1 : 0; }

void SeqIdAdd(uint32_t id) {
  SeqIdNode* node = new_node(id);
  if (node == nullptr) return;
  SeqIdNode** link = &SeqIds.head;
  SeqIdNode* prev = nullptr;
  while (*link != nullptr) {
    prev = *link;
    link = &prev->next;
  }
  node->prev = prev;
  *link = node;
}

void SeqIdAddFront(uint32_t id) {
  SeqIdNode* node = new_node(id);
  if (node == nullptr) return;
  node->next = SeqIds.head;
  if (SeqIds.head != nullptr) SeqIds.head->prev = node;
  SeqIds.head = node;
}

void SeqIdRemove(uint32_t id) {
  SeqIdNode* node = find(id);
  if (node == nullptr) return;
  if (node->prev != nullptr) {
    node->prev->next = node->next;
  } else {
    SeqIds.head = node->next;
  }
  if (node->next != nullptr) node->next->prev = node->prev;
  --SeqIds.count;
  HeapFree(&MainHeap, node);
}

uint32_t SeqIdCount(void) { return SeqIds.count; }

// With all 256 ids listed the search gives up after one round and repeats an id rather than
// holding the game.
uint32_t SeqNewId(void) {
  uint32_t id = 0;
  for (uint32_t tries = 0; tries < kIdTries; ++tries) {
    id = (SeqIds.counter + 1) & kIdMask;
    SeqIds.counter = id;
    if (find(id) == nullptr) break;
  }
  return id;
}

int32_t SeqGetSysVar(int32_t index) {
  if (index < 0 || index >= kSeqSysVarCount) return -1;
  return SeqSysVars[index];
}

void SeqSetSysVar(int32_t index, int32_t value) {
  if (index < 0 || index >= kSeqSysVarCount) SeqFatal(nullptr, nullptr, "system variable index");
  SeqSysVars[index] = value;
}

}  // extern "C"
