// A fighter's status words (+532 to +568) by their offsets in the record, as the rules name them.
#pragma once

#include <stdint.h>

#include "shared/fighter_object.h"

inline uint32_t& ChrWord(FighterObject* fighter, int32_t offset) { return fighter->status[(offset - 532) / 4]; }
inline uint32_t ChrWordOf(const FighterObject* fighter, int32_t offset) { return fighter->status[(offset - 532) / 4]; }

// +560 bit 0x10: the landing of this frame (+560 0x8) came with no hit (+540 0x200).
inline void ChrKeepLandedMark(FighterObject* fighter) {
  if ((ChrWordOf(fighter, 560) & 0x8) != 0 && (ChrWordOf(fighter, 540) & 0x200) == 0) ChrWord(fighter, 560) |= 0x10;
}

// +556 bit 0x20: the fighter went down from a hit (+552 0x2000000 or +548 0x200000).
inline void ChrMarkDownedByHit(FighterObject* fighter) {
  if ((ChrWordOf(fighter, 552) & 0x2000000) != 0 || (ChrWordOf(fighter, 548) & 0x200000) != 0) {
    ChrWord(fighter, 556) |= 0x20;
  }
}

// The pending action request dropped (+528 0x400, +1524) and the peer's confirmation with it.
inline void ChrDropRequest(FighterObject* fighter) {
  fighter->state_flags &= ~0x400u;
  fighter->requested_action = -1;
  fighter->net_synced = 0;
}
