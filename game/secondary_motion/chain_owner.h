// The chain owners: one per fighter with swinging parts, binding it to its fighter slot's 16
// chains in the chain block and to its character's set-up handler; and the switches that
// turn a fighter's chains off and on.
#pragma once
#include <stdint.h>

#include "core/base/node_pool.h"
#include "sdk/types.h"
#include "secondary_motion/chain.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum ChainOwnerState : int32_t { kOwnerCreated = 0, kOwnerRunning = 1, kOwnerRelease = 240 };

struct ChainOwner {
  int32_t state;
  FighterObject* fighter;
  Chain* chains;  // the fighter slot's 16 chains
};
static_assert(sizeof(ChainOwner) == 12);

// A character's set-up handler: acts on the owner's state; the engine passes message 0.
typedef int32_t (*ChainSetupHandler)(ChainOwner* owner, int32_t message);
enum { kChainCharacters = 92 };
// Filled by the per-character set-ups; an object of its own that test programs replace.
extern ChainSetupHandler const ChainSetupTable[kChainCharacters];

extern Chain ChainBlock[kChainFighterSlots][kChainsPerFighter];
extern Node* ChainOwnerList;

void ChainClearAll(void);
ChainOwner* ChainOwnerCreate(FighterObject* fighter);
void ChainOwnerDestroy(ChainOwner* owner);
void ChainOwnerReleaseAll(void);
// Frees every listed owner, its chains' joint arrays and the list, calling no handler.
void ChainOwnerFreeAll(void);
void ChainOwnersStep(void);
int32_t ChainCallSetup(ChainOwner* owner);
int32_t ChainOwnerRefresh(FighterObject* fighter);

void ChainAllOff(FighterObject* fighter);
void ChainAllOn(FighterObject* fighter);
void ChainOff(FighterObject* fighter, int32_t k);
void ChainOn(FighterObject* fighter, int32_t k);

SDK_EXTERN_C_END
