/*
 * Allocates, lists and frees the records that bind two nodes of a fighter's model to one of its
 * four slots. A record is reached in two ways, through its node in LookAtCtlList and through the
 * fighter's look_at word, and both hold its address as a 32-bit number. Creation fills both;
 * destruction lets the record act on its model nodes a last time, clears the slots that name it
 * and then frees it. The list node is dropped separately, by the function that walks the list.
 */
#include "secondary_motion/look_at.h"

#include "core/base/heap.h"
#include "fighters/chr_slots.h"
#include "sdk/string.h"
#include "secondary_motion/chain_bones.h"
#include "secondary_motion/chain_rules.h"

Node* LookAtCtlList;

namespace {

constexpr int32_t kNodesNeverFreed = 72;  // the character whose look-at nodes stay held
constexpr int32_t kLostFrames = 60;
// Bits 0 and 22 of a node's flags; LookAtCtlFreeNodes clears both together.
constexpr uint32_t kNodeHandBack = 0x400001;
const LookAtPolicy kPolicies[kLookAtSlots] = {{0}, {1}, {2}, {3}};

ModelInstance* model_of(const FighterObject* fighter) {
  return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(fighter->model));
}

LookAtCtl* controller_of(const Node* node) {
  return reinterpret_cast<LookAtCtl*>(static_cast<uintptr_t>(node->data));
}

LookAtCtl* slot_controller(const FighterObject* fighter, int32_t k) {
  if (fighter == nullptr || k < 0 || k >= kLookAtSlots) return nullptr;
  return reinterpret_cast<LookAtCtl*>(static_cast<uintptr_t>(fighter->look_at[k]));
}

// Resolves the node number to its bone and state once and takes the state over, so later calls
// work from the stored pointers.
void set_part(LookAtPart* part, ModelInstance* model, int32_t node, int32_t axis) {
  part->node = node;
  part->axis = static_cast<uint8_t>(axis);
  part->bone = ChainNodeBone(model, node);
  part->state = ChainNodeState(model, node);
  ChainNodeTake(part->state);
}

// Every fighter slot that still holds the controller forgets it: its own fighter's and, as a
// controller made for a fighter without model knows no fighter, those of the battle's objects.
void forget_in(FighterObject* fighter, const LookAtCtl* controller) {
  if (fighter == nullptr) return;
  for (uint32_t& slot : fighter->look_at) {
    // Comparing addresses spares a slot that has since been given another controller.
    if (slot == static_cast<uint32_t>(reinterpret_cast<uintptr_t>(controller))) slot = 0;
  }
}

void forget_in_slots(LookAtCtl* controller) {
  forget_in(controller->fighter, controller);
  for (int32_t s = 0; s < kObjectSlots; ++s) forget_in(ChrGetBySlot(s), controller);
}

// Standing idle: action 0 and none of the status bits of moving, guarding or being hit.
bool idle(const FighterObject* f) {
  return f->action == 0 && !(ChainStatusWord(f, 3) & 0x200u) && !(ChainStatusWord(f, 1) & (0xC80u | 0x100000u)) &&
         !(ChainStatusWord(f, 6) & 0x8000u) && !(ChainStatusWord(f, 0) & 0x8000080u);
}

// Releasing and forgetting both read controller->fighter, so the free has to come last. The list
// node still holds the old address afterwards; the caller clears or frees it.
void release_and_free(LookAtCtl* controller) {
  controller->state = kLookAtDestroying;
  LookAtCtlRelease(controller);
  forget_in_slots(controller);
  HeapFree(&MainHeap, controller);
}

}  // namespace

LookAtCtl* LookAtCtlCreate(FighterObject* fighter, int32_t k, int32_t axis, int32_t nodeA, int32_t nodeB,
                           int32_t lookNode, int32_t frames, float gain) {
  if (fighter == nullptr || k < 0 || k >= kLookAtSlots) return nullptr;
  auto* controller = static_cast<LookAtCtl*>(HeapAlloc(&MainHeap, sizeof(LookAtCtl)));
  if (controller == nullptr) return nullptr;
  // Zeroing matters for the early return below: fighter and both part states stay null, which the
  // other functions test before they use them.
  memset(controller, 0, sizeof *controller);
  // The first controller starts the list and later ones are appended to it, so the head is set
  // only when the list was empty.
  Node* node = LookAtCtlList == nullptr ? NodeNew() : NodeAppend(LookAtCtlList);
  if (node == nullptr) {
    HeapFree(&MainHeap, controller);
    return nullptr;
  }
  if (LookAtCtlList == nullptr) LookAtCtlList = node;
  node->data = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(controller));
  fighter->look_at[k] = node->data;
  ModelInstance* model = model_of(fighter);
  if (model == nullptr) return controller;
  controller->kind = k;
  controller->policy = &kPolicies[k];
  controller->fighter = fighter;
  controller->lookNode = lookNode;
  // Counts below 1 become 1, which keeps the division for step finite: 0 frames give a step of
  // 1.0, 20 frames give 0.05.
  controller->frames = frames > 1 ? frames : 1;
  controller->lostFrames = kLostFrames;
  controller->step = 1.0f / static_cast<float>(controller->frames);
  controller->gain = gain;
  set_part(&controller->partA, model, nodeA, axis);
  set_part(&controller->partB, model, nodeB, axis);
  return controller;
}

void LookAtCtlSetOrder(FighterObject* fighter, int32_t k, int32_t order) {
  LookAtCtl* controller = slot_controller(fighter, k);
  if (controller == nullptr) return;
  ModelNode* const nodes[] = {controller->partA.state, controller->partB.state};
  for (ModelNode* node : nodes) {
    // Only the low byte of order is kept. A state is null if the fighter had no model when the
    // controller was made.
    if (node != nullptr) node->rotation_order = static_cast<uint8_t>(order);
  }
}

void LookAtCtlFreeNodes(LookAtCtl* controller) {
  if (controller == nullptr || controller->fighter == nullptr || controller->fighter->model == 0) return;
  if (controller->fighter->character == kNodesNeverFreed) return;
  ModelNode* const nodes[] = {controller->partA.state, controller->partB.state};
  for (ModelNode* node : nodes) {
    // The change bits are set and the hold bits cleared in one store; the node's other flags stay
    // as they were.
    if (node != nullptr) node->flags = (node->flags | kNodeChanged) & ~kNodeHandBack;
  }
}

void LookAtCtlRelease(LookAtCtl* controller) {
  if (controller == nullptr || controller->fighter == nullptr) return;
  const FighterObject* f = controller->fighter;
  // Nodes are taken over only for a fighter with a model and a target that is in play and idle; in
  // other cases they keep the flags they have.
  if (f->character == kNodesNeverFreed || f->model == 0 || f->target == 0) return;
  if ((ChainStatusWord(f, 0) & 0x80u) || !ChrInPlay(f) || !idle(f)) return;
  ChainNodeTake(controller->partA.state);
  ChainNodeTake(controller->partB.state);
}

void LookAtCtlDestroy(LookAtCtl* controller) {
  if (controller == nullptr) return;
  for (Node* node = LookAtCtlList; node != nullptr; node = node->next) {
    if (controller_of(node) != controller) continue;
    release_and_free(controller);
    node->data = 0;
    // The removed node may have been the head, so the head is found again from what NodeRemove
    // returns. Returning at once keeps the loop from reading next of a removed node.
    LookAtCtlList = NodeFirst(NodeRemove(node));
    return;
  }
}

void LookAtCtlReleaseAll(void) {
  for (Node* node = LookAtCtlList; node != nullptr; node = node->next) {
    // Nodes stay linked during the walk, so next remains valid; the whole list is freed once every
    // record is gone.
    if (controller_of(node) != nullptr) release_and_free(controller_of(node));
  }
  if (LookAtCtlList != nullptr) NodeFreeList(LookAtCtlList);
  LookAtCtlList = nullptr;
}

// The fighters' look_at words keep the old addresses, so nothing may follow them after this call
// until they are set anew.
void LookAtCtlClearAll(void) {
  for (Node* node = LookAtCtlList; node != nullptr; node = node->next) {
    if (controller_of(node) != nullptr) HeapFree(&MainHeap, controller_of(node));
  }
  if (LookAtCtlList != nullptr) NodeFreeList(LookAtCtlList);
  LookAtCtlList = nullptr;
}

int32_t LookAtCtlForget(FighterObject* fighter, int32_t k) {
  if (fighter == nullptr || k < 0 || k >= kLookAtSlots) return 0;
  fighter->look_at[k] = 0;
  return 1;
}
