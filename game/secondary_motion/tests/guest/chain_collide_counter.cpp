// The set-up tests' collision calls: in this program the two collision entry points only
// count, per fighter, slot, joint and kind, how often the set-ups call them and how many
// capsule entries the list they pass holds.
#include <stdint.h>

#include "secondary_motion/chain_engine.h"

extern "C" {

enum { kCountedFighters = 4, kCountedJoints = 3 };

extern ChainOwner setup_owners[kCountedFighters];

// [fighter][slot][0 body, 1 tip][joint]; the entries of the last list passed per slot.
int32_t setup_collide_calls[kCountedFighters][kChainsPerFighter][2][kCountedJoints];
int32_t setup_collide_entries[kCountedFighters][kChainsPerFighter];

}  // extern "C"

namespace {

int32_t count(ChainOwner* owner, Chain* chain, ChainJoint* joint, const CapsuleEntry* capsules, int kind) {
  const intptr_t k = owner - setup_owners;
  const intptr_t slot = chain - owner->chains;
  const intptr_t j = chain->joints != nullptr ? joint - chain->joints : -1;
  if (k < 0 || k >= kCountedFighters || slot < 0 || slot >= kChainsPerFighter || j < 0 || j >= kCountedJoints) return 0;
  ++setup_collide_calls[k][slot][kind][j];
  int32_t entries = 0;
  for (const CapsuleEntry* e = capsules; e != nullptr && e->nodeA != -1; ++e) ++entries;
  setup_collide_entries[k][slot] = entries;
  return 1;
}

}  // namespace

extern "C" {

int32_t ChainCollideBody(ChainOwner* owner, Chain* chain, ModelInstance*, ChainJoint* joint,
                         const CapsuleEntry* capsules) {
  return count(owner, chain, joint, capsules, 0);
}

int32_t ChainCollideTip(ChainOwner* owner, Chain* chain, ModelInstance*, ChainJoint* joint,
                        const CapsuleEntry* capsules, const SdkVec3*) {
  return count(owner, chain, joint, capsules, 1);
}

void setup_collide_clear(void) {
  __builtin_memset(setup_collide_calls, 0, sizeof setup_collide_calls);
  __builtin_memset(setup_collide_entries, 0, sizeof setup_collide_entries);
}

}  // extern "C"
