// The reaction word of a hit: strength, height, the reaction kind the defender takes, counter
// hits and the attack's flag bits, as the defender's state code reads it from +548.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

struct ShotObject;

// Reaction kind k (2-10) is bit 0x800 << (k - 2); kind 1 is 0x100.
enum {
  kReactKind1 = 0x100,
  kReactCounter = 0x400,
  kReactKind2 = 0x800,
  kReactKind7 = 0x10000,
  kReactKind8 = 0x20000,
  kReactKnockDown = 0xFC000,
  kReactLying = 0x100000,
  kReactNoJuggleDecay = 0x400000,
  kReactOpenCounter = 0x40000000
};

// The word for attack S of A on D (front: D faces the attack). It may rewrite S's reaction
// kinds, launch and trajectory words for this hit (the resolver restores them). Draws once from
// the game's generator for a defender in counter mode 2 that is not down.
uint32_t BtlBuildReactionWord(FighterObject* attacker, HitVolumeSet* attack, FighterObject* defender, int32_t front,
                              const ShotObject* shot);

// 2, 1 or 0 for the word's strength bits 0x4, 0x2, 0x1; -1 for none.
int32_t BtlStrengthLevel(uint32_t word);

SDK_EXTERN_C_END
