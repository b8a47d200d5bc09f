// Scripts turn a fighter's chains off (the animation drives their nodes again) and on
// (secondary motion keeps the nodes' local matrices).
#include "secondary_motion/chain_bones.h"
#include "secondary_motion/chain_engine.h"
#include "secondary_motion/chain_owner.h"

namespace {

// A null fighter or a slot outside 0 to kChainFighterSlots - 1 gives null, and both switches below
// then do nothing; past this check they may use the fighter pointer freely.
Chain* chains_of(const FighterObject* fighter) {
  if (fighter == nullptr || fighter->slot < 0 || fighter->slot >= kChainFighterSlots) return nullptr;
  return ChainBlock[fighter->slot];
}

void set_active(FighterObject* fighter, bool on) {
  Chain* chains = chains_of(fighter);
  if (chains == nullptr) return;
  for (int k = 0; k < kChainsPerFighter; ++k) {
    // Undefined chains are passed over, so the switch for all chains never marks one active.
    // Unlike switch_chain, it changes flags only and leaves the nodes as they are.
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
  const int32_t held = ChainJointsHeld(&chain, chain.jointCount);
  // A fighter without a model still has the chain's flag changed; only the handing over of its
  // nodes is left out.
  for (int32_t j = 0; j < held && model != nullptr; ++j) {
    ModelNode* node = ChainNodeState(model, chain.joints[j].node);
    on ? ChainNodeTake(node) : ChainNodeGive(node);
  }
}

}  // namespace

void ChainAllOff(FighterObject* fighter) { set_active(fighter, false); }
void ChainAllOn(FighterObject* fighter) { set_active(fighter, true); }
void ChainOff(FighterObject* fighter, int32_t k) { switch_chain(fighter, k, false); }
void ChainOn(FighterObject* fighter, int32_t k) { switch_chain(fighter, k, true); }
