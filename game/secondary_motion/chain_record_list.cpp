/*
 * Builds a node list of items that point into a script's record array, which must therefore
 * outlive them. Later builds append to the same list; freeing returns the items before the nodes
 * that lead to them.
 */
#include "secondary_motion/chain_record_list.h"

#include "core/base/heap.h"
#include "sdk/string.h"

Node* ChainRecordLists[2];

namespace {

constexpr uint32_t kValueOffset = 36;
Node*& built = ChainRecordLists[1];

}  // namespace

void ChainRecordListBuild(int32_t count, const uint8_t* records, uint32_t bytes) {
  // A partial last record is dropped: 130 bytes hold 2 records.
  const uint32_t whole = bytes / kChainRecordBytes;
  Node* last = built != nullptr ? NodeLast(built) : nullptr;
  for (int32_t i = 0; i < count && static_cast<uint32_t>(i) < whole; ++i) {
    auto* item = static_cast<ChainRecordItem*>(HeapAlloc(&MainHeap, sizeof(ChainRecordItem)));
    // Running out of memory keeps the items made so far.
    if (item == nullptr) break;
    Node* node = last == nullptr ? NodeNew() : NodeAppend(last);
    if (node == nullptr) {
      HeapFree(&MainHeap, item);
      break;
    }
    const uint8_t* record = records + static_cast<uint32_t>(i) * kChainRecordBytes;
    item->record = record;
    // Copied bytewise, since the array promises no float alignment.
    memcpy(&item->value, record + kValueOffset, sizeof item->value);
    item->word_20 = 0;
    node->data = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(item));
    last = node;
  }
  if (last != nullptr) built = NodeFirst(last);
}

void ChainRecordListFree(void) {
  for (Node* node = built; node != nullptr; node = node->next) {
    HeapFree(&MainHeap, reinterpret_cast<void*>(static_cast<uintptr_t>(node->data)));
  }
  for (Node*& head : ChainRecordLists) {
    NodeFreeList(head);
    head = nullptr;
  }
}

// Forgets both lists without freeing them.
void ChainRecordListClear(void) { ChainRecordLists[0] = ChainRecordLists[1] = nullptr; }
