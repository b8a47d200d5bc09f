// Scripts turn a fighter's chains off (the animation drives their nodes again) and on
// (secondary motion keeps the nodes' local matrices).
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_node.h"
#include "secondary_motion/chain_owner.h"

namespace {

constexpr uint32_t kNodeOwnedByChains = 0x400000;

Chain* chains_of(const FighterObject* fighter) {
  if (fighter == nullptr || fighter->slot < 0 || fighter->slot >= kChainFighterSlots) return nullptr;
  return ChainBlock[fighter->slot];
}

void set_active(FighterObject* fighter, bool on) {
  Chain* chains = chains_of(fighter);
  if (chains == nullptr) return;
  for (int k = 0; k < kChainsPerFighter; ++k) {
    if (!(chains[k].flags & kChainDefined)) continue;
    chains[k].flags = on ? chains[k].flags | kChainActive : chains[k].flags & ~kChainActive;
  }
}

void switch_chain(FighterObject* fighter, int32_t k, bool on) {
  Chain* chains = chains_of(fighter);
  if (chains == nullptr || k < 0 || k >= kChainsPerFighter) return;
  Chain& chain = chains[k];
  chain.flags = on ? chain.flags | kChainActive : chain.flags & ~kChainActive;
  auto* model = reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(fighter->model));
  if (model == nullptr || chain.joints == nullptr) return;
  for (int32_t j = 0; j < chain.jointCount; ++j) {
    auto* node = reinterpret_cast<ModelNode*>(MdlNodeState(model, chain.joints[j].node));
    if (node == nullptr) continue;
    node->flags = on ? (node->flags | kNodeOwnedByChains) & ~kNodeChanged
                     : (node->flags | kNodeChanged) & ~kNodeOwnedByChains;
  }
}

}  // namespace

void ChainAllOff(FighterObject* fighter) { set_active(fighter, false); }
void ChainAllOn(FighterObject* fighter) { set_active(fighter, true); }
void ChainOff(FighterObject* fighter, int32_t k) { switch_chain(fighter, k, false); }
void ChainOn(FighterObject* fighter, int32_t k) { switch_chain(fighter, k, true); }
