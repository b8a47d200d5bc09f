// A placed signal described by a script's parameter blocks: the model and node it sits on, the
// points carried onto the node, and the placement words for the listeners.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

struct ModelInstance;

enum {
  kEftPlacedBlockWords = 28,  // the one-block form
  kEftPlacedLeadWords = 21,   // the two-block form: its first block...
  kEftPlacedPointWords = 7,   // ...and the points' block
};

// The fighter's model (or its opponent's) when `model` is null, node points carried by the
// node's matrix and position as `flags` asks, then `EftSignalPlaced` with `code` and `message`.
// `points` null: the one-block form, else the first block's points come from `points`. Nothing
// is sent (0) when the flags ask for a node that has no matrix (or no model to hold it).
int EftSignalPlacedBlocks(const FighterObject* fighter, struct ModelInstance* model, uint32_t flags, int32_t code,
                          const uint32_t* block, const uint32_t* points, uint32_t message);
// The effect opcode's form: the points carried by the node's world matrix, the signal placed
// in that matrix (flag 0x10000000) or its orthonormal copy.
int EftSignalPlacedAtNode(const FighterObject* fighter, struct ModelInstance* model, uint32_t flags, int32_t code,
                          const uint32_t* block, const uint32_t* points, uint32_t message);

SDK_EXTERN_C_END
