/*
 * Hands out nodes from a fixed array and links them into lists. NodeNew searches circularly from
 * the shared NodeIndex; append and prepend take their node from it and join it at the end that
 * walk_to_end finds. Removing or freeing a node overwrites its links with the released pattern, so
 * they must be read before the release.
 */
#include "core/base/node_pool.h"

#include "core/base/pin.h"
#include "sdk/fatal.h"

GAME_PIN(NODE_POOL) Node NodePool[kNodeCount];
GAME_PIN(NODE_INDEX) uint32_t NodeIndex;

namespace {

void release(Node* node) {
  node->in_use = 0;
  node->prev = node->next = reinterpret_cast<Node*>(kNodeReleasedPattern);
  node->data = kNodeReleasedPattern;
}

// Follows prev (backwards) or next to the end; a list longer than the pool is a cycle.
Node* walk_to_end(Node* node, bool backwards) {
  // A list of all 512 nodes meets its null on the 512th pass, so a sound list never reaches the
  // fatal call.
  for (uint32_t steps = 0; steps < kNodeCount; ++steps) {
    Node* step = backwards ? node->prev : node->next;
    if (step == nullptr) return node;
    node = step;
  }
  sdk_fatal_message("node list at %p does not end", node);
}

void link_pair(Node* first, Node* second) {
  first->next = second;
  second->prev = first;
}

}  // namespace

extern "C" {

void NodeInit(void) {
  for (Node& node : NodePool) release(&node);
  NodeIndex = 0;
}

Node* NodeNew(void) {
  for (uint32_t tries = 0; tries < kNodeCount; ++tries) {
    Node* node = &NodePool[NodeIndex];
    // The cursor moves on past used nodes too, and 511 wraps to 0.
    NodeIndex = (NodeIndex + 1) % kNodeCount;
    if (node->in_use == 0) {
      node->in_use = 1;
      node->prev = node->next = nullptr;
      node->data = 0;
      return node;
    }
  }
  NodeExhaustedHook();
  return nullptr;
}

Node* NodeAppend(Node* node) {
  Node* added = NodeNew();
  // A null node starts a new list; with the pool exhausted the old list stays as it was.
  if (added != nullptr && node != nullptr) link_pair(NodeLast(node), added);
  return added;
}

Node* NodePrepend(Node* node) {
  Node* added = NodeNew();
  if (added != nullptr && node != nullptr) link_pair(added, NodeFirst(node));
  return added;
}

Node* NodeFirst(Node* node) { return node != nullptr ? walk_to_end(node, true) : nullptr; }

Node* NodeLast(Node* node) { return node != nullptr ? walk_to_end(node, false) : nullptr; }

Node* NodeRemove(Node* node) {
  Node* prev = node->prev;
  Node* next = node->next;
  if (prev != nullptr) prev->next = next;
  if (next != nullptr) next->prev = prev;
  release(node);
  // The neighbour lets the caller keep hold of the list; null means the removed node was alone.
  return prev != nullptr ? prev : next;
}

void NodeFreeList(Node* node) {
  if (node != nullptr) NodeFreeFrom(NodeFirst(node));
}

void NodeFreeFrom(Node* node) {
  if (node == nullptr) return;
  Node* at = NodeLast(node);
  for (uint32_t steps = 0; at != node; ++steps) {
    Node* prev = at->prev;
    // Meeting the front before node means the prev and next links disagree.
    if (prev == nullptr || steps == kNodeCount)
      sdk_fatal_message("node list at %p is broken", node);
    release(at);
    at = prev;
  }
  release(node);
}

uint32_t NodeCount(Node* node) {
  if (node == nullptr) return 0;
  uint32_t count = 1;
  for (Node* at = NodeFirst(node); at->next != nullptr; at = at->next) {
    if (++count > kNodeCount) sdk_fatal_message("node list at %p does not end", node);
  }
  return count;
}

void NodeExhaustedHook(void) {}

}  // extern "C"
