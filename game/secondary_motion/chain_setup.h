// The per-character chain set-ups: one template runs every character's owner states over
// the character's constant row (its parts by costume and slot, which slots are defined and
// updated, and what four-player battles keep); the rows and one handler per character are
// written from game/data/chain_parts.csv and chain_characters.csv.
#pragma once
#include <stdint.h>

#include "sdk/types.h"
#include "secondary_motion/chain_engine.h"
#include "secondary_motion/chain_owner.h"

SDK_EXTERN_C_BEGIN

enum ChainPartUpdate : uint8_t {
  kPartUpdateNone,
  kPartUpdateStandard,
  kPartUpdateBody1,           // then body collision on joint 1
  kPartUpdateBody12,          // on joints 1 and 2
  kPartUpdateBody1Tip,        // B1, then joint 1's tip
  kPartUpdateBody12Tip,       // B12, then joint 2's tip
  kPartUpdateBody1TwoPlayer,  // B1 outside four-player battles only
  kPartUpdateArmFollow,       // the arm follows its body bones (classes 7 and 8)
  kPartUpdateArmFollow1,      // as that, joints 1 and 2 taking the bones' translation too
};

enum ChainFourPlayerKind : uint8_t { kFourPlayerNone, kFourPlayerSettling, kFourPlayerFull };

enum { kChainSettleSteps = 11, kChainSetupCostumes = 5 };  // costumes 0-3 and any other index

struct ChainPart {
  const int32_t* nodes;  // root first
  const float* angles;  // per joint rest, max, min and weight triples
  const float* radii;
  const CapsuleEntry* capsules;
  const char* label;
  uint32_t flags;
  uint8_t joints;
  uint8_t byIndex;  // defined from the first node on
  uint8_t update;  // ChainPartUpdate
  int8_t followNode;  // the arm-follow's first body node, -1 for none
};

// Slot sets are bit masks over the 16 chains.
struct ChainCostumeRule {
  const ChainPart* const* slots;  // 16 entries; null: no part in that slot
  uint16_t defined;
  uint16_t defined4p;
  uint16_t updated;
  uint16_t everyFrame;  // four-player battles, settling kind
  uint16_t settling;
  uint8_t fourPlayer;  // ChainFourPlayerKind
};

struct ChainSetupRow {
  ChainCostumeRule costumes[kChainSetupCostumes];
  int32_t character;
  uint8_t answersRelease;  // a message with bit 0 sets state 240 and answers 1
};

// One per character, shared by all its fighters; reset by a define step only.
extern int32_t ChainSettleCounters[kChainCharacters];

int32_t ChainSetupRun(const ChainSetupRow* row, ChainOwner* owner, int32_t message);

SDK_EXTERN_C_END
