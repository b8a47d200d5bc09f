/*
 * Keeps the list of chain owners, with each owner's address held in the data word of a list node.
 * Creation ties a fighter to its slot's row of ChainBlock and calls the character's handler, which
 * acts on the owner's state; the per-frame step calls that same handler again. To give an owner
 * up, its state is set to kOwnerRelease before one last handler call, and only then is its memory
 * freed. ChainOwnerFreeAll instead releases the joint arrays itself.
 */
#include "secondary_motion/chain_owner.h"

#include "core/base/pin.h"
#include "core/platform/platform.h"
#include "fighters/chr_slots.h"
#include "gamedata/gd_data.h"
#include "render3d/model/model_instance.h"
#include "sdk/string.h"
#include "secondary_motion/chain_release.h"

GAME_PIN(CHAIN_BLOCK) Chain ChainBlock[kChainFighterSlots][kChainsPerFighter];
Node* ChainOwnerList;

namespace {

ModelInstance* model_of(const FighterObject* fighter) {
  return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(fighter->model));
}

ChainOwner* owner_of(const Node* node) { return reinterpret_cast<ChainOwner*>(static_cast<uintptr_t>(node->data)); }

// The enable word of a character's costume; a costume outside 0-3 reads costume 0's.
int32_t costume_enable(const FighterObject* fighter) {
  // Costume 5, for example, reads entry 0, so the table is never indexed outside its row.
  const int32_t costume = fighter->costume >= 0 && fighter->costume < kGdCostumes ? fighter->costume : 0;
  return kGdChainCostumes[fighter->character][costume].enable;
}

bool may_have_owner(const FighterObject* fighter) {
  // A model whose chain_owner is already set is refused, so one model can't get two owners.
  if (fighter == nullptr || fighter->model == 0 || model_of(fighter)->chain_owner != 0) return false;
  if (fighter->slot < 0 || fighter->slot >= kChainFighterSlots) return false;
  if (fighter->character < 0 || fighter->character >= kChainCharacters) return false;
  return costume_enable(fighter) != 0 && ChainSetupTable[fighter->character] != nullptr;
}

// The handler chooses its work by state, so the state must change before the call. The owner is
// gone afterwards, so callers must drop the node or its data.
void release(ChainOwner* owner) {
  owner->state = kOwnerRelease;
  ChainCallSetup(owner);
  SysVramFree(owner);
}

}  // namespace

// Frees nothing: owners still listed and joint arrays still held are merely forgotten.
void ChainClearAll(void) {
  ChainOwnerList = nullptr;
  memset(ChainBlock, 0, sizeof ChainBlock);
}

int32_t ChainCallSetup(ChainOwner* owner) {
  if (owner == nullptr || owner->fighter == nullptr) return 0;
  const int32_t character = owner->fighter->character;
  if (character < 0 || character >= kChainCharacters || ChainSetupTable[character] == nullptr) return 0;
  return ChainSetupTable[character](owner, 0);
}

ChainOwner* ChainOwnerCreate(FighterObject* fighter) {
  if (!may_have_owner(fighter)) return nullptr;
  auto* owner = static_cast<ChainOwner*>(SysVramAlloc(sizeof(ChainOwner)));
  if (owner == nullptr) return nullptr;
  memset(owner, 0, sizeof *owner);
  Node* node = ChainOwnerList == nullptr ? NodeNew() : NodeAppend(ChainOwnerList);
  if (node == nullptr) {
    // No node refers to the owner yet, so it has to be freed here.
    SysVramFree(owner);
    return nullptr;
  }
  if (ChainOwnerList == nullptr) ChainOwnerList = node;
  node->data = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(owner));
  owner->state = kOwnerCreated;
  // The fighter and chains must be in place before the handler runs, because defining the parts
  // reads both.
  owner->fighter = fighter;
  model_of(fighter)->chain_owner = node->data;
  owner->chains = ChainBlock[fighter->slot];
  ChainCallSetup(owner);
  return owner;
}

void ChainOwnerDestroy(ChainOwner* owner) {
  if (owner == nullptr) return;
  for (Node* node = ChainOwnerList; node != nullptr; node = node->next) {
    if (owner_of(node) != owner) continue;
    release(owner);
    node->data = 0;
    // The removed node may have been the head, so the head is found again from what NodeRemove
    // returns.
    ChainOwnerList = NodeFirst(NodeRemove(node));
    return;
  }
}

void ChainOwnerReleaseAll(void) {
  for (Node* node = ChainOwnerList; node != nullptr; node = node->next) {
    if (owner_of(node) != nullptr) release(owner_of(node));
  }
  if (ChainOwnerList != nullptr) NodeFreeList(ChainOwnerList);
  ChainOwnerList = nullptr;
}

void ChainOwnerFreeAll(void) {
  for (Node* node = ChainOwnerList; node != nullptr; node = node->next) {
    ChainOwner* owner = owner_of(node);
    if (owner == nullptr) continue;
    // Must come before the owner is freed, since the chains are reached through it.
    for (int k = 0; k < kChainsPerFighter; ++k) ChainRelease(owner, &owner->chains[k]);
    SysVramFree(owner);
  }
  if (ChainOwnerList != nullptr) NodeFreeList(ChainOwnerList);
  ChainOwnerList = nullptr;
}

void ChainOwnersStep(void) {
  for (Node* node = ChainOwnerList; node != nullptr;) {
    // Read before the handler runs, so the walk doesn't depend on the node afterwards.
    Node* next = node->next;
    ChainOwner* owner = owner_of(node);
    if (node->in_use && owner != nullptr && ChrInPlay(owner->fighter)) ChainCallSetup(owner);
    node = next;
  }
}

int32_t ChainOwnerRefresh(FighterObject* fighter) {
  ChainOwner* found = nullptr;
  for (Node* node = ChainOwnerList; node != nullptr && found == nullptr; node = node->next) {
    if (owner_of(node) != nullptr && owner_of(node)->fighter == fighter) found = owner_of(node);
  }
  if (found == nullptr) return 0;
  // An owner that is still only created isn't set up by this route.
  if (found->state == kOwnerRunning) ChainCallSetup(found);
  for (int k = 0; k < kChainsPerFighter; ++k) {
    Chain& chain = found->chains[k];
    if (!(chain.flags & kChainDefined) || chain.joints == nullptr) continue;
    // Stops the swing while leaving the joints where they are.
    for (int32_t j = 0; j < chain.jointCount; ++j) chain.joints[j].velocity = {0.0f, 0.0f, 0.0f};
  }
  return 1;
}
