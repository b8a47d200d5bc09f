// Per-character rules of the fighters' controls and reactions (game/data/fighter_traits.csv).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum ChrTrait : uint32_t {
  kTraitPairSwitch = 0x1,     // the partner switch on the jump button is action 193, not 192
  kTraitNoEscape = 0x2,       // no escape out of a hit
  kTraitNoGuard = 0x4,        // no guard on the stick in four-player battles
  kTraitFixedKnockOut = 0x8,  // every knock-out or revival reaction is action 82
  kTraitHostedThrows = 0x10,  // in wireless play the hosting console settles its throws
  kTraitNoEventCamera = 0x20, // the event cameras leave the camera alone in its rushes
  kTraitFourFamilies = 0x40,  // four attack families make its rush finisher ready, not five
  kTraitWideFinish = 0x80,    // the finish camera keeps the distance 1.0
  kTraitNearIntro = 0x100,    // the intro camera's middle keyframe at 3.6 and 0x2AAA
  kTraitMidIntro = 0x200,     // the same at 2.8 and 0xE38
  kTraitFinishUnsnaps = 0x400,  // the finish camera also clears the camera's snap flag 0x10000
};

// A character's traits (character -1 ends the table).
struct ChrTraitRow {
  int16_t character;
  uint16_t pad;
  uint32_t traits;
};
static_assert(sizeof(ChrTraitRow) == 8);

extern const ChrTraitRow kGdFighterTraits[];

// 1 when the character has any of the traits; 0 for a character without a row.
int32_t ChrCharHasTrait(int32_t character, uint32_t traits);

SDK_EXTERN_C_END
